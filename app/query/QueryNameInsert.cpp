/*
 * Bulk-inserts names as selected rows in state 'new' with reg_status -1; INSERT OR IGNORE skips
 * any row that would break a uniqueness rule of query_results.
 */
#include "query/QueryNameInsert.h"

namespace kelvarn {

SqlBulkInsert queryNameInsert(SqlConnection& connection) {
    return SqlBulkInsert(connection,
                         QStringLiteral("INSERT OR IGNORE INTO query_results (selected, domain, "
                                        "suffix, query_state, status_text, reg_status)"),
                         QStringLiteral("(1, ?, ?, 'new', '待查询', -1)"));
}

} // namespace kelvarn
