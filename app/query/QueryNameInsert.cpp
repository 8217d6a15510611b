#include "query/QueryNameInsert.h"

#include "storage/Database.h"

namespace kelvarn {

void insertQueryName(SqlConnection& connection, const QString& domain, const QString& suffix) {
    SqlStatement& insert = connection.cached(QStringLiteral(
        "INSERT OR IGNORE INTO query_results (selected, domain, suffix, query_state, status_text, "
        "reg_status) VALUES (1, ?, ?, 'new', '待查询', -1)"));
    insert.bind(1, domain).bind(2, suffix);
    insert.exec();
    insert.reset();
}

} // namespace kelvarn
