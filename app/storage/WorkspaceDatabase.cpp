/*
 * Opens the shared database first, then the workspace file, which is migrated and indexed in one
 * transaction before the handle is kept. Settings are read and written as key-value rows through
 * that handle, each call passing one statement to Database::run.
 */
#include "storage/WorkspaceDatabase.h"

#include "lookup/LookupTables.h"
#include "storage/Database.h"
#include "storage/SharedDatabase.h"
#include "storage/StateError.h"
#include "storage/StoragePaths.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceSchema.h"

namespace kelvarn {

WorkspaceDatabase::WorkspaceDatabase(QString uid, QString workspaceId)
    : uid_(std::move(uid))
    , workspaceId_(std::move(workspaceId)) {}

QCoro::Task<void> WorkspaceDatabase::open() {
    co_await SharedDatabase::open();
    // Without a user, only the shared database opens; this is the state before login.
    if (uid_.isEmpty())
        co_return;
    if (workspaceId_.isEmpty())
        throw StateError(QStringLiteral("未指定工作空间，请先选择或创建工作空间"));
    auto database =
        co_await Database::open(StoragePaths::workspaceDatabaseFile(uid_, workspaceId_));
    co_await database->transaction([](SqlConnection& c) {
        WorkspaceSchema::migrate(c);
        WorkspaceSchema::ensureIndexes(c);
    });
    // Stored only after migration succeeds, and before the suffix load, which reads through
    // database() and would otherwise throw.
    database_ = std::move(database);
    installSuffixTables(co_await loadSuffixSettings(*this));
}

QCoro::Task<void> WorkspaceDatabase::close() {
    // The handle is cleared before the close is awaited, so isOpen is false and database() throws
    // while closing.
    if (auto database = std::exchange(database_, nullptr))
        co_await database->close();
}

std::shared_ptr<Database> WorkspaceDatabase::database() const {
    if (!database_)
        throw StateError(QStringLiteral("用户私有数据库未初始化"));
    return database_;
}

QCoro::Task<QString> WorkspaceDatabase::getSetting(QString key) const {
    // The local shared_ptr keeps the Database object alive until the statement returns, even if
    // close runs meanwhile.
    const auto db = database();
    auto select = [key](SqlConnection& c) {
        auto& select =
            c.cached(QStringLiteral("SELECT value FROM app_settings WHERE key = ? LIMIT 1"));
        select.bind(1, key);
        QString value = select.step() ? select.text(0) : QString();
        select.reset(); // ends the read at once rather than at the next use
        return value;
    };
    co_return co_await db->run(std::move(select));
}

QCoro::Task<void> WorkspaceDatabase::setSetting(QString key, QString value) const {
    const auto db = database();
    auto store = [key, value](SqlConnection& c) {
        c.cached(QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)"))
            .bind(1, key)
            .bind(2, value)
            .exec();
    };
    co_await db->run(std::move(store));
}

} // namespace kelvarn
