#include "storage/Database.h"
#include "support/AwaitTask.h"
#include "support/TestChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace kelvarn;

namespace {

// The child that the test below starts and kills: it commits batches of rows into the file it
// is given as fast as it can and reports each committed total on standard output. It stops by
// itself after a while, should nobody kill it.
int commitBatchesUntilKilled(const QStringList& arguments) {
    auto db = awaitTask(Database::open(arguments.value(0)));
    awaitTask(db->run([](SqlConnection& c) {
        c.exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
    }));
    QElapsedTimer running;
    running.start();
    for (qint64 committed = 0; committed < 10000000 && running.elapsed() < 60000;) {
        awaitTask(db->transaction([](SqlConnection& c) {
            auto& insert = c.cached(QStringLiteral("INSERT INTO t(v) VALUES (?)"));
            for (int i = 0; i < 2000; ++i)
                insert.bind(1, QStringLiteral("row %1").arg(i)).exec();
        }));
        committed += 2000;
        std::printf("%lld\n", static_cast<long long>(committed));
        std::fflush(stdout);
    }
    return 0;
}

const testchild::Registration writerChild("commit-batches-until-killed", commitBatchesUntilKilled);

TEST(CrashSafety, KilledWriterLosesNoCommittedRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crash.sqlite"));
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 testchild::argumentsFor("commit-batches-until-killed", {path}));
    qint64 lastReported = 0;
    while (lastReported < 20000 && writer.waitForReadyRead(10000)) {
        while (writer.canReadLine()) {
            const QByteArray line = writer.readLine().trimmed();
            if (!line.isEmpty() && line.at(0) >= '0' && line.at(0) <= '9')
                lastReported = line.toLongLong();
        }
    }
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL); // mid-batch, most likely
    writer.waitForFinished(10000);
    ASSERT_GE(lastReported, 20000);

    auto db = awaitTask(Database::open(path));
    auto check = [](SqlConnection& c) {
        auto integrity = c.prepare(QStringLiteral("PRAGMA integrity_check"));
        integrity.step();
        auto count = c.prepare(QStringLiteral("SELECT count(*) FROM t"));
        count.step();
        return std::make_pair(integrity.text(0), count.integer(0));
    };
    const auto [integrity, rows] = awaitTask(db->run(std::move(check)));
    EXPECT_EQ(integrity, QStringLiteral("ok"));
    EXPECT_GE(rows, lastReported);
    EXPECT_EQ(rows % 2000, 0); // whole batches only
}

} // namespace
