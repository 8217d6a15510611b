#pragma once

// The SQLite access layer. Each open file is owned by one Database, which runs every job on its
// own worker thread in submission order; callers co_await the result on the UI thread. A job
// receives the connection and may prepare statements, run batches in a Transaction, and return
// any movable value. A failing statement throws DatabaseError, which surfaces at the co_await.

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <QByteArrayView>
#include <QHash>

#include <memory>
#include <stdexcept>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvarn {

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString& message);
    int code() const { return code_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int code_;
};

class SqlConnection;
class WalCheckpointer;

// A prepared statement; binds are 1-based like SQLite's, columns 0-based.
class SqlStatement {
public:
    SqlStatement(SqlConnection& connection, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;

    SqlStatement& bind(int index, const QString& value);
    SqlStatement& bind(int index, qint64 value);
    SqlStatement& bind(int index, int value) { return bind(index, static_cast<qint64>(value)); }
    SqlStatement& bind(int index, double value);
    SqlStatement& bindNull(int index);
    SqlStatement& bind(int index, const QVariant& value); // null, integer, real or text
    // Binds UTF-8 text without copying it: the bytes must stay unchanged until reset().
    SqlStatement& bindUtf8(int index, QByteArrayView utf8);

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows to its end, then makes it ready to run again.
    void exec();
    // Ready for new binds and another run; keeps the compiled form.
    void reset();

    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step, reset or column read.
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;
    int columnCount() const;

private:
    SqlStatement& checked(int bindCode); // raises the connection's error unless the bind worked

    SqlConnection* connection_;
    sqlite3_stmt* statement_ = nullptr;
};

// The connection as a job sees it, on the worker thread only.
class SqlConnection {
public:
    explicit SqlConnection(const QString& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    SqlStatement prepare(const QString& sql) { return SqlStatement(*this, sql); }
    // A prepared statement kept for the life of the connection, reset and with its binds cleared;
    // for statements that run again and again, so they compile once.
    SqlStatement& cached(const QString& sql);
    // Runs one or more statements that take no parameters.
    void exec(const QString& sql);
    int userVersion();
    void setUserVersion(int version);
    qint64 lastInsertRowId() const;
    int changes() const;
    sqlite3* handle() const { return db_.get(); }
    [[noreturn]] void raise(int code) const;

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    // Owned from the moment it opens, so a constructor that throws part-way still closes it.
    std::unique_ptr<sqlite3, Close> db_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    QHash<QString, std::shared_ptr<SqlStatement>> cache_;
};

// Begins on construction; rolls back in the destructor unless committed. Never throws there.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    SqlConnection& connection_;
    bool nested_; // inside an open transaction it works as a savepoint
    bool done_ = false;
};

class DatabaseWorker;
template <typename Job> class DatabaseJob;

// Opened on the UI thread; every job's result comes back to the thread that opened it.
class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens (creating when absent) the file at path on a new worker thread.
    static QCoro::Task<std::shared_ptr<Database>> open(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // Runs job(connection) on the worker thread after every job submitted before it.
    // From inside a coroutine, pass a capturing job as a named variable (std::move(job)), never
    // as a lambda written inside the co_await expression: GCC 12 destroys such a temporary twice.
    template <typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>>;
    // The same inside one transaction, committed when the job returns normally.
    template <typename Job>
    auto transaction(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>>;

    // Finishes the queued jobs, then closes the file; later jobs fail with DatabaseError.
    QCoro::Task<void> close();

private:
    explicit Database(QString path);
    template <typename Job> friend class DatabaseJob;

    QString path_;
    std::unique_ptr<DatabaseWorker> worker_;
};

} // namespace kelvarn

#include "storage/DatabaseRun.h" // the templates of run and transaction
