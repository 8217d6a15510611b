/*
 * Tests for the Database job queue. Jobs passed to run() or transaction() receive a SqlConnection
 * and are awaited as QCoro tasks through awaitTask. The fixture adds table t to the temporary
 * database before each test and counts its rows through the same queue. The tests cover ordering
 * and the resuming thread, how errors surface, rollback including nesting, value round trips, user
 * version and close, log copying, and failed opens.
 */
#include "storage/Database.h"
#include "TemporaryDatabaseTest.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvarn;

namespace {

struct DatabaseTest : TemporaryDatabaseTest {
    void SetUp() override {
        TemporaryDatabaseTest::SetUp();
        // Each test starts with an empty t, so row counts are absolute.
        awaitTask(db->run([](SqlConnection& c) {
            c.exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)"));
        }));
    }

    qint64 countRows() {
        return awaitTask(db->run([](SqlConnection& c) {
            auto statement = c.prepare(QStringLiteral("SELECT count(*) FROM t"));
            statement.step();
            return statement.integer(0);
        }));
    }
};

// All 200 jobs are queued before any is awaited. The order they ran in must equal submission
// order, and every co_await must resume on the application thread.
TEST_F(DatabaseTest, JobsCompleteInSubmissionOrderAndResumeOnTheOpeningThread) {
    std::vector<int> ranOnWorker;
    std::vector<QCoro::Task<int>> pending;
    for (int i = 0; i < 200; ++i)
        pending.push_back(db->run([i, &ranOnWorker](SqlConnection&) {
            ranOnWorker.push_back(i);
            return i;
        }));
    std::vector<int> results;
    bool allOnMainThread = true;
    // The jobs are awaited one after another inside a single coroutine, so the thread check runs
    // after each resumption.
    awaitTask([&]() -> QCoro::Task<void> {
        for (auto& task : pending) {
            results.push_back(co_await task);
            allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
        }
    }());
    std::vector<int> expected(200);
    for (int i = 0; i < 200; ++i)
        expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(ranOnWorker, expected);
    EXPECT_EQ(results, expected);
    EXPECT_TRUE(allOnMainThread);
}

// A missing table throws DatabaseError at the await, with a nonzero code and a message naming the
// table. After the duplicate key fails, the first insert stays, since run() gives no transaction:
// 1 row.
TEST_F(DatabaseTest, StatementErrorsSurfaceAtTheAwaitAndLeaveTheDatabaseUsable) {
    try {
        awaitTask(
            db->run([](SqlConnection& c) { c.exec(QStringLiteral("SELECT * FROM missing")); }));
        FAIL() << "expected a DatabaseError";
    } catch (const DatabaseError& error) {
        EXPECT_NE(error.code(), 0);
        EXPECT_TRUE(error.message().contains(QStringLiteral("missing")));
    }
    EXPECT_THROW(awaitTask(db->run([](SqlConnection& c) {
                     c.prepare(QStringLiteral("INSERT INTO t(id) VALUES (1)")).exec();
                     c.prepare(QStringLiteral("INSERT INTO t(id) VALUES (1)")).exec();
                 })),
                 DatabaseError);
    EXPECT_EQ(countRows(), 1);
}

// A throw inside transaction() undoes its insert, leaving 0 rows, and the exception reaches the
// await unchanged. A job that returns commits: 3 rows in the loop plus "x" gives 4.
TEST_F(DatabaseTest, TransactionRollsBackWhenTheJobThrowsAndCommitsOtherwise) {
    EXPECT_THROW(awaitTask(db->transaction([](SqlConnection& c) {
                     c.prepare(QStringLiteral("INSERT INTO t(name) VALUES ('lost')")).exec();
                     throw std::runtime_error("stop");
                 })),
                 std::runtime_error);
    EXPECT_EQ(countRows(), 0);

    awaitTask(db->transaction([](SqlConnection& c) {
        auto& insert = c.cached(QStringLiteral("INSERT INTO t(name) VALUES (?)"));
        for (int i = 0; i < 3; ++i) {
            c.cached(QStringLiteral("INSERT INTO t(name) VALUES (?)"))
                .bind(1, QString::number(i))
                .exec();
        }
        insert.bind(1, QStringLiteral("x")).exec();
    }));
    EXPECT_EQ(countRows(), 4);
}

// The inner SqlTransaction is destroyed by the throw without committing, and only the 'inner' row
// is undone. The outer transaction still commits 'outer', giving 1 row.
TEST_F(DatabaseTest, NestedTransactionRollsBackOnlyItsOwnPart) {
    awaitTask(db->transaction([](SqlConnection& c) {
        c.prepare(QStringLiteral("INSERT INTO t(name) VALUES ('outer')")).exec();
        try {
            SqlTransaction inner(c);
            c.prepare(QStringLiteral("INSERT INTO t(name) VALUES ('inner')")).exec();
            throw std::runtime_error("inner fails");
        } catch (const std::runtime_error&) {
        }
    }));
    EXPECT_EQ(countRows(), 1);
}

// A string, a 64-bit integer beyond 32 bits, a double and a null come back as the same values.
// Returning a unique_ptr shows that results are moved out of the job.
TEST_F(DatabaseTest, ValuesRoundTripAndMoveOnlyResultsComeBack) {
    auto row = awaitTask(db->run([](SqlConnection& c) {
        c.prepare(QStringLiteral("CREATE TABLE v(a, b, c, d)")).exec();
        c.prepare(QStringLiteral("INSERT INTO v VALUES (?, ?, ?, ?)"))
            .bind(1, QStringLiteral("名字"))
            .bind(2, qint64{1} << 40)
            .bind(3, 2.5)
            .bindNull(4)
            .exec();
        auto select = c.prepare(QStringLiteral("SELECT a, b, c, d FROM v"));
        select.step();
        auto values = std::make_unique<QVariantList>();
        for (int i = 0; i < select.columnCount(); ++i)
            values->push_back(select.value(i));
        return values;
    }));
    ASSERT_EQ(row->size(), 4);
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("名字"));
    EXPECT_EQ(row->at(1).toLongLong(), qint64{1} << 40);
    EXPECT_DOUBLE_EQ(row->at(2).toDouble(), 2.5);
    EXPECT_TRUE(row->at(3).isNull());
}

TEST_F(DatabaseTest, UserVersionPersistsAcrossOpensAndClosedDatabaseRefusesJobs) {
    // 22 is written, and the database is closed before anything else is run.
    awaitTask(db->run([](SqlConnection& c) { c.setUserVersion(22); }));
    awaitTask(db->close());
    // A closed database refuses further jobs with DatabaseError.
    EXPECT_THROW(awaitTask(db->run([](SqlConnection&) { return 1; })), DatabaseError);

    // Reopening the same path replaces the fixture's handle.
    db = awaitTask(Database::open(path()));
    EXPECT_EQ(awaitTask(db->run([](SqlConnection& c) { return c.userVersion(); })), 22);
}

// Commits only append to the write-ahead log; copying it into the file is left to a thread of
// the database's own, which must do so while the database stays open.
TEST_F(DatabaseTest, TheLogIsCopiedIntoTheFileWhileTheDatabaseIsOpen) {
    const QString file = path();
    const qint64 sizeBefore = QFileInfo(file).size();
    // Each statement inserts 2000 rows of 2000 hex characters, taken from 1000 random bytes per
    // row.
    for (int commit = 0; commit < 2; ++commit) { // each about 4 MB, a thousand pages
        awaitTask(db->run([](SqlConnection& c) {
            c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 2000) INSERT INTO t(name) SELECT "
                                  "hex(randomblob(1000)) FROM n"));
        }));
    }
    // The file size is polled every 20 ms for up to 30 s while the database stays open. sizeBefore
    // is printed only to help read a failure.
    QDeadlineTimer deadline(30000);
    while (QFileInfo(file).size() < 4'000'000 && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_GE(QFileInfo(file).size(), 4'000'000) << "was " << sizeBefore;
    // Two commits of 2000 rows each give 4000.
    EXPECT_EQ(countRows(), 4000);
}

// Opening a folder throws, and so does opening 8192 bytes of 'x' that are not a database file.
TEST(DatabaseOpen, UnopenablePathsThrow) {
    QTemporaryDir dir;
    EXPECT_THROW(awaitTask(Database::open(dir.path())), DatabaseError); // a folder, not a file
    QFile notDatabase(dir.filePath(QStringLiteral("notes.db")));
    ASSERT_TRUE(notDatabase.open(QIODevice::WriteOnly));
    notDatabase.write(QByteArray(8192, 'x'));
    notDatabase.close();
    EXPECT_THROW(awaitTask(Database::open(notDatabase.fileName())), DatabaseError);
}

} // namespace
