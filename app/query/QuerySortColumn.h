#pragma once

#include "storage/SortColumn.h"

#include <QString>

namespace kelvarn {

// The sort column of page reads and range selection: one of query_results' own columns.
bool isQuerySortColumn(const QString& column);

// "ORDER BY <column> ASC|DESC", or "ORDER BY id ASC" for an empty column; throws
// InvalidSortColumn for any other text.
QString queryOrderClause(const QString& column, bool descending);

} // namespace kelvarn
