#include "storage/WalCheckpointer.h"

#include <sqlite3.h>

namespace kelvarn {

namespace {

// SQLite's own threshold: a thousand pages (8 MB of 8 KB pages) are worth copying back.
constexpr int kCheckpointFrames = 1000;
// Back-to-back commits can keep the background copy from ever catching up, and the log only
// starts over once a copy has caught up. Past this size (256 MB of 8 KB pages) the committing
// connection copies the log itself, so the file stays bounded.
constexpr int kForcedCheckpointFrames = 32000;

} // namespace

WalCheckpointer::WalCheckpointer(QString path)
    : path_(std::move(path)) {}

WalCheckpointer::~WalCheckpointer() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::watch(sqlite3* connection) {
    sqlite3_wal_hook(connection, &WalCheckpointer::afterCommit, this);
}

int WalCheckpointer::afterCommit(void* self, sqlite3* connection, const char* schema,
                                 int logFrames) {
    if (logFrames >= kForcedCheckpointFrames)
        sqlite3_wal_checkpoint_v2(connection, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (logFrames >= kCheckpointFrames)
        static_cast<WalCheckpointer*>(self)->request();
    return SQLITE_OK;
}

void WalCheckpointer::request() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { loop(); });
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::loop() {
    sqlite3* connection = nullptr;
    sqlite3_open_v2(path_.toUtf8().constData(), &connection,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection learns that the file keeps a log only when it first reads it; until then a
    // checkpoint quietly does nothing.
    sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_)
            break;
        wanted_ = false;
        lock.unlock();
        // PASSIVE never waits for the writer or for readers: whatever it cannot copy now, the
        // next request or the close copies. A failure leaves the log as it is, which is safe.
        sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    sqlite3_close_v2(connection);
}

} // namespace kelvarn
