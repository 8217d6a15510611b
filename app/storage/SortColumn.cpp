/*
 * Builds ORDER BY clauses only from column names in a given allow-list, matching exact text, and
 * throws InvalidSortColumn otherwise; for example, "name" with descending true gives "ORDER BY
 * name DESC".
 */
#include "storage/SortColumn.h"

#include <algorithm>

namespace kelvarn {

InvalidSortColumn::InvalidSortColumn(const QString& column)
    : std::invalid_argument((QStringLiteral("unknown sort column: ") + column).toStdString()) {}

bool isOneOfColumns(const QString& column, std::initializer_list<QStringView> columns) {
    return std::find(columns.begin(), columns.end(), QStringView(column)) != columns.end();
}

QString checkedOrderClause(const QString& column, bool descending,
                           std::initializer_list<QStringView> columns) {
    if (!isOneOfColumns(column, columns))
        throw InvalidSortColumn(column);
    return QStringLiteral("ORDER BY ") + column +
           (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace kelvarn
