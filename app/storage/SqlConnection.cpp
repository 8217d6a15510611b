#include "storage/Database.h"
#include "storage/WalCheckpointer.h"

#include <sqlite3.h>

namespace kelvarn {

DatabaseError::DatabaseError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , code_(code) {}

void raiseDatabaseClosed() {
    throw DatabaseError(SQLITE_MISUSE, QStringLiteral("database is closed"));
}

SqlConnection::SqlConnection(const QString& path) {
    // Memory statistics take a process-wide mutex on every allocation; nothing reads them. The
    // setting only applies before SQLite initialises, which the first open does.
    static const bool memoryStatusOff = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(memoryStatusOff);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &opened, flags, nullptr);
    db_.reset(opened); // SQLite may hand out a handle even when the open fails
    if (code != SQLITE_OK) {
        const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_.get())) : QString();
        throw DatabaseError(code, QStringLiteral("cannot open %1: %2").arg(path, message));
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    // Another process may hold the file for a moment (two instances share the registry).
    sqlite3_busy_timeout(db_.get(), 5000);
    // Write-ahead log with NORMAL sync: a commit is in the log before it returns, so a killed
    // process loses nothing committed and never leaves a torn file; only a power cut may drop
    // the last commits, still without corruption. A log that grew during a bulk write is cut
    // back to 64 MB once it starts over. A new file gets 8 KB pages, which halve the log's
    // frames, and the writes that come with them, on bulk inserts; an existing file keeps its own.
    // A file that is not a database fails here.
    exec(
        QStringLiteral("PRAGMA page_size=8192; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                       "PRAGMA foreign_keys=ON; PRAGMA temp_store=MEMORY; "
                       "PRAGMA cache_size=-131072; PRAGMA journal_size_limit=67108864;"));
    checkpointer_ = std::make_unique<WalCheckpointer>(path);
    checkpointer_->watch(db_.get());
}

void SqlConnection::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqlConnection::~SqlConnection() {
    cache_.clear(); // statements go before the connection they belong to
    sqlite3_wal_hook(db_.get(), nullptr, nullptr);
    checkpointer_.reset(); // its connection closes first, so closing this one copies the rest
}

SqlStatement& SqlConnection::cached(const QString& sql) {
    auto& slot = cache_[sql];
    if (!slot)
        slot = std::make_shared<SqlStatement>(*this, sql);
    else
        slot->reset();
    return *slot;
}

void SqlConnection::exec(const QString& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(code));
        sqlite3_free(error);
        throw DatabaseError(code, message);
    }
}

int SqlConnection::userVersion() {
    SqlStatement statement(*this, QStringLiteral("PRAGMA user_version"));
    statement.step();
    return static_cast<int>(statement.integer(0));
}

void SqlConnection::setUserVersion(int version) {
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

qint64 SqlConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

int SqlConnection::changes() const {
    return sqlite3_changes(db_.get());
}

void SqlConnection::raise(int code) const {
    throw DatabaseError(code, QString::fromUtf8(sqlite3_errmsg(db_.get())));
}

} // namespace kelvarn
