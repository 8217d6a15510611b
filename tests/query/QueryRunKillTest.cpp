// A run of kelvarn-cli killed with SIGKILL halfway: the next run finishes the list, no row is
// lost or left 'running', and the file is sound.

#include "fakes/FakeServerThread.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

const QString kWorkspace = QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e");
constexpr int kNames = 3000;

class QueryRunKillTest : public ::testing::Test {
protected:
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
    QStringList runArgs(const QString& server) const {
        return queryArgs({QStringLiteral("run"), QStringLiteral("--concurrency"),
                          QStringLiteral("10"), QStringLiteral("--whois"),
                          QStringLiteral("com=") + server, QStringLiteral("--whois"),
                          QStringLiteral("top=") + server});
    }
    // Path of the cli built alongside the tests, taken from the KELVARN_BINARY_DIR build macro.
    QString cli() const { return QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"); }

    QTemporaryDir dir;
};

TEST_F(QueryRunKillTest, ARunKilledHalfwayIsFinishedByTheNextRun) {
    ASSERT_TRUE(dir.isValid());
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply,
                                 "Domain Name: X\r\nCreation Date: 2020-05-01\r\n", 5});
    });
    const QString server = whois.server().address();

    QProcess add;
    add.start(cli(), queryArgs({QStringLiteral("add")}));
    ASSERT_TRUE(add.waitForStarted());
    // Odd i gives a .com name and even i a .top name: 1500 of each, all with a whois mapping in
    // runArgs.
    for (int i = 0; i < kNames; ++i)
        add.write(QStringLiteral("name%1.%2\n").arg(i).arg(i % 2 ? u"com" : u"top").toUtf8());
    add.closeWriteChannel();
    ASSERT_TRUE(add.waitForFinished(60000));
    // add prints how many names it took; it must match all 3000 written.
    ASSERT_EQ(add.readAllStandardOutput().trimmed(), QByteArray::number(kNames));

    QProcess run;
    run.start(cli(), runArgs(server));
    ASSERT_TRUE(run.waitForStarted());
    // Polls every 5 ms until a third of the names have reached the fake server or the process is
    // no longer running.
    while (whois.server().receivedQueries().size() < kNames / 3 && run.state() == QProcess::Running)
        QThread::msleep(5);
    ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
    // With SIGKILL the cli cannot mark rows or close the database, and this state is what the next
    // run must recover from.
    run.kill(); // SIGKILL
    ASSERT_TRUE(run.waitForFinished(10000));

    QProcess again;
    again.start(cli(), runArgs(server));
    // The second run gets up to 120 s to finish all 3000 names, 10 at a time with a 5 ms reply
    // each.
    ASSERT_TRUE(again.waitForFinished(120000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    const QList<QByteArray> lines = again.readAllStandardOutput().trimmed().split('\n');
    EXPECT_EQ(lines.last(), QByteArrayLiteral("{\"failed\":0,\"success\":3000,\"total\":3000}"));

    // Opens the workspace file directly, as the cli laid it out under the data directory.
    const auto database = awaitTask(Database::open(dir.filePath(
        QStringLiteral("user_dbs/uid_7/ws_") + kWorkspace + QStringLiteral("/whois.sqlite"))));
    // Counts rows and those not in state done (the comparison adds 1 per row), then runs SQLite's
    // integrity_check, which returns "ok" for a sound file.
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

} // namespace
