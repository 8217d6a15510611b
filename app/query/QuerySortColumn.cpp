#include "query/QuerySortColumn.h"

namespace kelvarn {

namespace {
constexpr std::initializer_list<QStringView> kColumns = {
    u"id",           u"selected",      u"domain",      u"suffix",    u"query_state", u"status_text",
    u"reg_status",   u"created_date",  u"expiry_date", u"registrar", u"registrant",  u"email",
    u"name_servers", u"domain_status", u"raw",         u"error",     u"delete_time"};
} // namespace

bool isQuerySortColumn(const QString& column) {
    return isOneOfColumns(column, kColumns);
}

QString queryOrderClause(const QString& column, bool descending) {
    if (column.isEmpty())
        return QStringLiteral("ORDER BY id ASC");
    return checkedOrderClause(column, descending, kColumns);
}

} // namespace kelvarn
