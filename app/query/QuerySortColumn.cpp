#include "query/QuerySortColumn.h"

#include <array>

namespace kelvarn {

namespace {
constexpr std::array<const char16_t*, 17> kColumns = {
    u"id",           u"selected",      u"domain",      u"suffix",    u"query_state", u"status_text",
    u"reg_status",   u"created_date",  u"expiry_date", u"registrar", u"registrant",  u"email",
    u"name_servers", u"domain_status", u"raw",         u"error",     u"delete_time"};
} // namespace

InvalidSortColumn::InvalidSortColumn(const QString& column)
    : std::invalid_argument((QStringLiteral("unknown sort column: ") + column).toStdString()) {}

bool isQuerySortColumn(const QString& column) {
    for (const char16_t* name : kColumns) {
        if (column == QStringView(name))
            return true;
    }
    return false;
}

QString queryOrderClause(const QString& column, bool descending) {
    if (column.isEmpty())
        return QStringLiteral("ORDER BY id ASC");
    if (!isQuerySortColumn(column))
        throw InvalidSortColumn(column);
    return QStringLiteral("ORDER BY ") + column +
           (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace kelvarn
