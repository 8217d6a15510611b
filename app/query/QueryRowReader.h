#pragma once

#include "query/QueryRow.h"

#include <QList>

namespace kelvarn {

class SqlStatement;

// "SELECT <the QueryRow columns> FROM query_results", to be followed by conditions and order.
QString queryRowSelect();

// Reads every row of a statement that starts with queryRowSelect().
QList<QueryRow> readQueryRows(SqlStatement& statement);

} // namespace kelvarn
