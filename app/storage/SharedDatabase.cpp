/*
 * Holds the process-wide shared database in a function-local static and opens it on demand. open()
 * awaits opening the file and a transaction that runs migrate. It stores the handle only after
 * both succeed, so a failure leaves the slot empty. handle() throws StateError until then.
 */
#include "storage/SharedDatabase.h"

#include "storage/Database.h"
#include "storage/StateError.h"
#include "storage/StoragePaths.h"

namespace kelvarn::SharedDatabase {

namespace {

std::shared_ptr<Database>& slot() {
    static std::shared_ptr<Database> database;
    return database;
}

} // namespace

void migrate(SqlConnection& c) {
    const int from = c.userVersion();
    // A file already at or above version is left untouched.
    if (from >= version)
        return;
    if (from == 0) {
        c.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ad_cache (plat INTEGER PRIMARY KEY, data TEXT NOT NULL, "
            "beta TEXT NOT NULL DEFAULT '', update_time INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS sensitive_words (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "word TEXT NOT NULL, word_type INTEGER NOT NULL DEFAULT 1, "
            "is_check INTEGER NOT NULL DEFAULT 0, create_time INTEGER NOT NULL DEFAULT 0);"
            "CREATE INDEX IF NOT EXISTS idx_sensitive_words_type ON sensitive_words(word_type);"));
    } else {
        // An older non-zero version lacks only the beta column. Any DatabaseError here, such as
        // the column already existing, is ignored.
        try {
            c.exec(QStringLiteral("ALTER TABLE ad_cache ADD COLUMN beta TEXT NOT NULL DEFAULT ''"));
        } catch (const DatabaseError&) {
            // the column is already there
        }
    }
    c.setUserVersion(version);
}

QCoro::Task<void> open() {
    if (slot())
        co_return;
    auto database = co_await Database::open(StoragePaths::sharedDatabaseFile());
    co_await database->transaction([](SqlConnection& c) { migrate(c); });
    // Two opens may overlap at start-up: the first one to finish wins, the other is dropped.
    if (!slot())
        slot() = std::move(database);
}

std::shared_ptr<Database> handle() {
    if (!slot())
        throw StateError(QStringLiteral("共享数据库未初始化"));
    return slot();
}

} // namespace kelvarn::SharedDatabase
