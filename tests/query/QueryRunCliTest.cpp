// `kelvarn-cli query run` as a script sees it: a run killed with SIGKILL halfway is finished by
// the next run, with no row lost or left 'running' and the file sound; a run that cannot write
// its results ends with the error and exit code 1, keeping what it committed.

#include "fakes/FakeServerThread.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// The workspace id passed with --workspace; databasePath puts it into the folder name of the
// results file, so the cli and the direct database checks open the same file.
const QString kWorkspace = QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e");
// 3000 names keep the run going long enough to kill it a third of the way in, and the summary line
// in the first test expects exactly this many successes.
constexpr int kNames = 3000;

class QueryRunCliTest : public ::testing::Test {
protected:
    // Prepends the options that every query subcommand here shares: data directory, uid and
    // workspace. This makes add and run work on one temporary workspace. The subcommand and its
    // own options come after them.
    QStringList queryArgs(const QStringList& command) const {
        return QStringList{QStringLiteral("--data-dir"),
                           dir.path(),
                           QStringLiteral("query"),
                           QStringLiteral("--uid"),
                           QStringLiteral("7"),
                           QStringLiteral("--workspace"),
                           kWorkspace} +
               command;
    }
    // Concurrency 10, with both the com and top suffixes sent to the one fake server, so every
    // name that addNames adds has a whois server to ask.
    QStringList runArgs(const QString& server) const {
        return queryArgs({QStringLiteral("run"), QStringLiteral("--concurrency"),
                          QStringLiteral("10"), QStringLiteral("--whois"),
                          QStringLiteral("com=") + server, QStringLiteral("--whois"),
                          QStringLiteral("top=") + server});
    }
    QString cli() const { return QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"); }
    // The SQLite file the cli keeps for this uid and workspace under the data directory; the tests
    // open it after the processes have ended to read row states.
    QString databasePath() const {
        return dir.filePath(QStringLiteral("user_dbs/uid_7/ws_") + kWorkspace +
                            QStringLiteral("/whois.sqlite"));
    }
    // Adds the names through the command line; false when it did not take them all.
    bool addNames(const QStringList& names) {
        QProcess add;
        // The names go to add on standard input. Writing waits until the process is running, and
        // closing the write channel ends the input so add can finish.
        add.start(cli(), queryArgs({QStringLiteral("add")}));
        if (!QTest::qWaitFor([&add] { return add.state() == QProcess::Running; }, 10000))
            return false;
        add.write(names.join(u'\n').toUtf8());
        add.closeWriteChannel();
        if (!ends(add, 60000))
            return false;
        // add prints how many names it took; trimming drops the trailing newline before the
        // comparison with the count sent.
        return add.readAllStandardOutput().trimmed() == QByteArray::number(names.size());
    }
    // Runs the event loop until the process has ended.
    static bool ends(QProcess& process, int timeoutMs) {
        // qWaitFor keeps the event loop turning, so the process state is updated while waiting;
        // the result is false on timeout.
        return QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                               timeoutMs);
    }

    QTemporaryDir dir;
};

TEST_F(QueryRunCliTest, ARunKilledHalfwayIsFinishedByTheNextRun) {
    ASSERT_TRUE(dir.isValid());
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        // Every query gets a registered reply after a 5 ms delay, which slows the run enough that
        // it is still going when a third of the names have been asked.
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply,
                                 "Domain Name: X\r\nCreation Date: 2020-05-01\r\n", 5});
    });
    const QString server = whois.server().address();

    QStringList names;
    for (int i = 0; i < kNames; ++i)
        names.append(QStringLiteral("name%1.%2").arg(i).arg(i % 2 ? u"com" : u"top"));
    ASSERT_TRUE(addNames(names));

    QProcess run;
    run.start(cli(), runArgs(server));
    // Whether the run reached a third of the list or ended early, the check below tells.
    (void)QTest::qWaitFor(
        [&] {
            // The wait ends when a third of the names have reached the server or when the process
            // has ended by itself. The assertion below tells the two apart.
            return whois.server().receivedQueries().size() >= kNames / 3 ||
                   run.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
    run.kill(); // SIGKILL
    ASSERT_TRUE(ends(run, 10000));

    QProcess again;
    again.start(cli(), runArgs(server));
    ASSERT_TRUE(ends(again, 120000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    const QList<QByteArray> lines = again.readAllStandardOutput().trimmed().split('\n');
    // The last line of standard output is the JSON summary. Success 3000 of total 3000 with none
    // failed means the rows the killed run left unfinished were all looked up again.
    EXPECT_EQ(lines.last(), QByteArrayLiteral("{\"failed\":0,\"success\":3000,\"total\":3000}"));

    const auto database = awaitTask(Database::open(databasePath()));
    // A single read gives the row count, the number of rows not in state done (the comparison adds
    // 1 per row), and the first line of integrity_check, which is "ok" for a sound file.
    const auto [rows, notDone, integrity] = awaitTask(database->run([](SqlConnection& c) {
        SqlStatement count = c.prepare(
            QStringLiteral("SELECT COUNT(*), SUM(query_state<>'done') FROM query_results"));
        count.step();
        SqlStatement check = c.prepare(QStringLiteral("PRAGMA integrity_check"));
        check.step();
        return std::tuple{count.integer(0), count.integer(1), check.text(0)};
    }));
    awaitTask(database->close());
    EXPECT_EQ(rows, kNames);
    EXPECT_EQ(notDone, 0);
    EXPECT_EQ(integrity, QStringLiteral("ok"));
}

TEST_F(QueryRunCliTest, ARunThatCannotWriteEndsWithTheErrorAndExitCode1) {
    ASSERT_TRUE(dir.isValid());
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply,
                                 "Domain Name: X\r\nCreation Date: 2020-05-01\r\n", 0});
    });
    ASSERT_TRUE(
        addNames({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")}));
    {
        const auto database = awaitTask(Database::open(databasePath()));
        awaitTask(database->run([](SqlConnection& c) {
            // Any update that marks b.com done or failed aborts with the message "disk I/O error",
            // so only b.com's result write fails.
            c.exec(QStringLiteral(
                "CREATE TRIGGER refuse_b BEFORE UPDATE OF query_state ON query_results "
                "WHEN NEW.domain='b.com' AND NEW.query_state IN ('done','failed') "
                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        }));
        awaitTask(database->close());
    }

    QProcess run;
    // One lookup at a time, and no retries. Only com is mapped because all three names end in
    // .com.
    run.start(cli(), queryArgs({QStringLiteral("run"), QStringLiteral("--concurrency"),
                                QStringLiteral("1"), QStringLiteral("--retries"),
                                QStringLiteral("0"), QStringLiteral("--whois"),
                                QStringLiteral("com=") + whois.server().address()}));
    ASSERT_TRUE(ends(run, 60000)) << "the run did not end";
    EXPECT_EQ(run.exitCode(), 1);
    // The trigger's message must reach standard error, prefixed by the cli.
    EXPECT_TRUE(run.readAllStandardError().contains("query failed: disk I/O error"))
        << "no error reported";

    const auto database = awaitTask(Database::open(databasePath()));
    const auto [aState, bState] = awaitTask(database->run([](SqlConnection& c) {
        SqlStatement s = c.prepare(
            QStringLiteral("SELECT (SELECT query_state FROM query_results WHERE domain='a.com'), "
                           "(SELECT query_state FROM query_results WHERE domain='b.com')"));
        s.step();
        return std::pair{s.text(0), s.text(1)};
    }));
    awaitTask(database->close());
    // a.com's result was committed before the failing write and stays done. b.com's write was
    // aborted, so it keeps the running state it was claimed with.
    EXPECT_EQ(aState, QStringLiteral("done"));
    EXPECT_EQ(bState, QStringLiteral("running"));
}

} // namespace
