/*
 * Runs one thread that pops queued jobs under the mutex, runs each with the connection it owns,
 * then posts the awaiting coroutine's resume as a queued call to the resume context. Jobs queued
 * before the destructor sets the stop flag still run, since the loop only exits once the queue is
 * empty.
 */
#include "storage/DatabaseWorker.h"

#include "storage/Database.h"

#include <QMetaObject>
#include <QObject>

namespace kelvarn {

QObject* DatabaseWorker::contextOfThisThread() {
    thread_local QObject context;
    return &context;
}

DatabaseWorker::DatabaseWorker(QObject* resumeContext)
    : resumeContext_(resumeContext)
    , thread_([this] { loop(); }) {}

DatabaseWorker::~DatabaseWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DatabaseWorker::enqueue(Job job, std::coroutine_handle<> awaiting) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), awaiting});
    }
    wake_.notify_one();
}

void DatabaseWorker::loop() {
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                break; // stopping, and every queued job is done
            entry = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so enqueue is not blocked while a job works.
        entry.job(connection_);
        if (entry.awaiting) {
            QMetaObject::invokeMethod(
                resumeContext_, [handle = entry.awaiting] { handle.resume(); },
                Qt::QueuedConnection);
        }
    }
    // The connection is released on this thread, the one that used it.
    connection_.reset();
}

} // namespace kelvarn
