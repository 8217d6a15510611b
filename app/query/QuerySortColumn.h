#pragma once

#include "storage/SortColumn.h"

#include <QString>

namespace kelvarn {

class SqlConnection;

// The sort column of page reads and range selection: one of query_results' own columns.
bool isQuerySortColumn(const QString& column);

// "ORDER BY id ASC" for an empty column; else the column in the direction asked, with ties
// broken by reg_status and then id in the same direction, so that every read of the same order
// lists the rows alike. Throws InvalidSortColumn for any other text.
QString queryOrderClause(const QString& column, bool descending);

// The ids of one page of the list in that order, optionally of one reg_status (bound first),
// then LIMIT and OFFSET: read from a narrow index, so an offset deep into the list never steps
// over the rows' replies.
QString queryPageIdsSelect(const QString& column, bool descending, bool byStatus);

// Makes the index queryPageIdsSelect reads for that sort column, when it has none yet.
void prepareQueryOrder(SqlConnection& connection, const QString& column);

} // namespace kelvarn
