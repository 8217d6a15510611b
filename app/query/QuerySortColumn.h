#pragma once

#include <QString>

#include <stdexcept>

namespace kelvarn {

// The sort column of page reads and range selection comes from the screen. Only the column names
// of query_results are accepted, so no outside text ever becomes part of an ORDER BY clause.
class InvalidSortColumn : public std::invalid_argument {
public:
    explicit InvalidSortColumn(const QString& column);
};

bool isQuerySortColumn(const QString& column);

// "ORDER BY <column> ASC|DESC", or "ORDER BY id ASC" for an empty column; throws
// InvalidSortColumn for any other text.
QString queryOrderClause(const QString& column, bool descending);

} // namespace kelvarn
