#pragma once

#include "query/QueryRow.h"

#include <QList>

namespace kelvarn {

class SqlConnection;
class SqlStatement;

// "SELECT <the QueryRow columns> FROM query_results", to be followed by conditions and order.
QString queryRowSelect();

// Reads every row of a statement that starts with queryRowSelect().
QList<QueryRow> readQueryRows(SqlStatement& statement);

// The rows of the given ids, in the order of the ids; ids without a row are left out.
QList<QueryRow> readRowsById(SqlConnection& connection, const QList<qint64>& ids);

} // namespace kelvarn
