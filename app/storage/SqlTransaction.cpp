#include "storage/Database.h"

#include <sqlite3.h>

namespace kelvarn {

// The outer transaction takes the write lock at once (IMMEDIATE), so two processes never deadlock
// upgrading a read to a write; a nested one is a savepoint that rolls back on its own.
SqlTransaction::SqlTransaction(SqlConnection& connection)
    : connection_(connection)
    , nested_(sqlite3_get_autocommit(connection.handle()) == 0) {
    connection_.exec(nested_ ? QStringLiteral("SAVEPOINT nested")
                             : QStringLiteral("BEGIN IMMEDIATE"));
}

SqlTransaction::~SqlTransaction() {
    if (done_)
        return;
    const char* undo = nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK";
    sqlite3_exec(connection_.handle(), undo, nullptr, nullptr, nullptr);
}

void SqlTransaction::commit() {
    connection_.exec(nested_ ? QStringLiteral("RELEASE nested") : QStringLiteral("COMMIT"));
    done_ = true;
}

} // namespace kelvarn
