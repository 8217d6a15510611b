/*
 * Creates a Database with its worker, then opens the SQLite connection as the worker's first job.
 * close queues a job that drops the connection after everything queued before it.
 */
#include "storage/Database.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarn {

Database::Database(QString path)
    : path_(std::move(path))
    , worker_(std::make_unique<DatabaseWorker>(DatabaseWorker::contextOfThisThread())) {}

Database::~Database() = default; // the worker finishes what was queued, then closes the file

QCoro::Task<std::shared_ptr<Database>> Database::open(const QString& path) {
    // The constructor is private, so the object is made with new here rather than
    // std::make_shared.
    std::shared_ptr<Database> database(new Database(path));
    // SQLite does not create missing folders, so the parent directory is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto openJob = [path](std::unique_ptr<SqlConnection>& connection) {
        connection = std::make_unique<SqlConnection>(path);
    };
    co_await DatabaseJob<decltype(openJob)>(*database->worker_, std::move(openJob));
    co_return database;
}

QCoro::Task<void> Database::close() {
    // Holds a reference so the Database and its worker stay alive until the close job has run,
    // even if the caller drops its last pointer.
    const auto keepOpen = shared_from_this();
    auto closeJob = [](std::unique_ptr<SqlConnection>& connection) {
        connection.reset();
    };
    co_await DatabaseJob<decltype(closeJob)>(*worker_, std::move(closeJob));
}

} // namespace kelvarn
