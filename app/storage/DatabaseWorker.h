#pragma once

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace kelvarn {

class SqlConnection;

// The one thread that owns a database connection. Jobs run strictly in the order they were
// queued; after each one the awaiting coroutine is resumed on the thread of the resume context
// (the thread that opened the database), through that thread's event loop.
class DatabaseWorker {
public:
    explicit DatabaseWorker(QObject* resumeContext);
    // A context object that lives as long as the calling thread. A database may be destroyed by
    // the very coroutine it resumes, so the resume must not go through an object it owns.
    static QObject* contextOfThisThread();
    ~DatabaseWorker(); // finishes the queued jobs, then stops the thread
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // job runs with the connection (null until the opening job made one) and must not throw.
    using Job = std::function<void(std::unique_ptr<SqlConnection>& connection)>;
    void enqueue(Job job, std::coroutine_handle<> awaiting);

private:
    struct Entry {
        Job job;
        std::coroutine_handle<> awaiting;
    };
    void loop();

    QObject* resumeContext_;
    std::unique_ptr<SqlConnection> connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kelvarn
