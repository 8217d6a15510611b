#include "query/QuerySortColumn.h"

#include "storage/WorkspaceSchema.h"

#include <algorithm>
#include <iterator>

namespace kelvarn {

namespace {
constexpr std::initializer_list<QStringView> kColumns = {
    u"id",           u"selected",      u"domain",      u"suffix",    u"query_state", u"status_text",
    u"reg_status",   u"created_date",  u"expiry_date", u"registrar", u"registrant",  u"email",
    u"name_servers", u"domain_status", u"raw",         u"error",     u"delete_time"};

bool hasOrderIndex(const QString& column) {
    return std::any_of(std::begin(WorkspaceSchema::querySortIndexColumns),
                       std::end(WorkspaceSchema::querySortIndexColumns),
                       [&column](const char* indexed) { return column == QLatin1String(indexed); });
}
} // namespace

bool isQuerySortColumn(const QString& column) {
    return isOneOfColumns(column, kColumns);
}

QString queryOrderClause(const QString& column, bool descending) {
    if (column.isEmpty())
        return QStringLiteral("ORDER BY id ASC");
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString clause = checkedOrderClause(column, descending, kColumns);
    if (column != u"reg_status" && column != u"id")
        clause += QStringLiteral(", reg_status") + direction;
    if (column != u"id")
        clause += QStringLiteral(", id") + direction;
    return clause;
}

void prepareQueryOrder(SqlConnection& connection, const QString& column) {
    if (hasOrderIndex(column))
        WorkspaceSchema::ensureQueryOrderIndex(connection, column);
}

QString queryPageIdsSelect(const QString& column, bool descending, bool byStatus) {
    const QString order = queryOrderClause(column, descending);
    if (!hasOrderIndex(column)) {
        // id and reg_status: the status index lists both orders, filtered or not.
        return QStringLiteral("SELECT id FROM query_results") +
               (byStatus ? QStringLiteral(" WHERE reg_status=? ") : QStringLiteral(" ")) + order +
               QStringLiteral(" LIMIT ? OFFSET ?");
    }
    // The column's own index, (column, reg_status, id), lists the rows already in order. The
    // planner, without statistics, would rather search the status index and sort what it finds;
    // and once it knows reg_status is fixed it drops that term from the order and no longer sees
    // the index match, so the filter is written as an expression ("+reg_status") that it reads
    // from the index entries while stepping through them.
    return QStringLiteral("SELECT id FROM query_results INDEXED BY ") +
           WorkspaceSchema::queryOrderIndexName(column) +
           (byStatus ? QStringLiteral(" WHERE +reg_status=? ") : QStringLiteral(" ")) + order +
           QStringLiteral(" LIMIT ? OFFSET ?");
}

} // namespace kelvarn
