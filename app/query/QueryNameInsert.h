#pragma once

#include <QString>

namespace kelvarn {

class SqlConnection;

// Adds one normalised name to the query list as a new, selected row; a name already listed is
// left as it is (the first row wins).
void insertQueryName(SqlConnection& connection, const QString& domain, const QString& suffix);

} // namespace kelvarn
