#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <stdexcept>

namespace kelvarn {

// Sort columns come from the screens. Only a table's own column names are accepted, so no outside
// text ever becomes part of an ORDER BY clause.
class InvalidSortColumn : public std::invalid_argument {
public:
    explicit InvalidSortColumn(const QString& column);
};

bool isOneOfColumns(const QString& column, std::initializer_list<QStringView> columns);

// "ORDER BY <column> ASC|DESC" when column is one of columns; throws InvalidSortColumn for any
// other text.
QString checkedOrderClause(const QString& column, bool descending,
                           std::initializer_list<QStringView> columns);

} // namespace kelvarn
