#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace kelvarn {

// Copies the write-ahead log back into the database file on a thread of its own. Left to SQLite,
// the copy and its fsync happen inside whichever commit takes the log past its size limit, so a
// bulk insert or a screen's read queued behind it waits for the disk. Here a commit only notes
// the log's size and goes on; the copy runs beside the next jobs, on a connection of its own.
class WalCheckpointer {
public:
    explicit WalCheckpointer(QString path);
    ~WalCheckpointer(); // stops the thread; what is left is copied when the file closes
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Takes over the checkpoints of connection, which must stay open while this object lives.
    void watch(sqlite3* connection);

private:
    static int afterCommit(void* self, sqlite3* connection, const char* schema, int logFrames);
    void request();
    void loop();

    const QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_; // started by the first request, so short-lived connections cost nothing
};

} // namespace kelvarn
