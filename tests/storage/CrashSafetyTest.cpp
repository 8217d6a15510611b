#include "storage/Database.h"
#include "support/AwaitTask.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace kelvarn;

namespace {

const char* const writerEnv = "KELVARN_CRASH_WRITER_DB";

// Runs only inside the child process that the test below starts and kills: it commits batches
// of rows as fast as it can and reports each committed total on standard output.
TEST(CrashSafetyChild, CommitsBatchesUntilKilled) {
    const QString path = qEnvironmentVariable(writerEnv);
    if (path.isEmpty())
        GTEST_SKIP() << "started by CrashSafety.KilledWriterLosesNoCommittedRow";
    auto db = awaitTask(Database::open(path));
    awaitTask(db->run([](SqlConnection& c) {
        c.exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
    }));
    for (qint64 committed = 0;;) {
        awaitTask(db->transaction([](SqlConnection& c) {
            auto& insert = c.cached(QStringLiteral("INSERT INTO t(v) VALUES (?)"));
            for (int i = 0; i < 2000; ++i)
                insert.bind(1, QStringLiteral("row %1").arg(i)).exec();
        }));
        committed += 2000;
        std::printf("%lld\n", static_cast<long long>(committed));
        std::fflush(stdout);
    }
}

TEST(CrashSafety, KilledWriterLosesNoCommittedRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crash.sqlite"));
    QProcess writer;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(writerEnv), path);
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=CrashSafetyChild.CommitsBatchesUntilKilled")});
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
