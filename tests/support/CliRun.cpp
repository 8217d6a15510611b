/*
 * Runs the built kelvarn-cli as a separate process, the way a script would, against a data folder
 * that belongs to the test. runCli writes the input, closes standard input, then turns the event
 * loop until the process ends or the timeout passes, killing it after a timeout. The other helpers
 * build the workspace arguments and the matching database path, prepare the sensitive-word list,
 * and check refusals and written files.
 */
#include "support/CliRun.h"

#include "settings/SensitiveWordStore.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/SharedDatabase.h"
#include "storage/StoragePaths.h"
#include "support/AwaitTask.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace kelvarn::testcli {

namespace {
// The same workspace id and uid 7 appear in workspaceArgs and workspaceDatabasePath, so the path
// always matches what the arguments open.
const QString kWorkspace = QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e");
}

// Only one final line break is dropped, so "a\nb\n" gives [a, b] rather than a trailing empty
// line. Empty output gives an empty list rather than [""].
QList<QByteArray> CliResult::outLines() const {
    QByteArray text = out;
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QList<QByteArray>{} : text.split('\n');
}

QString cliPath() {
    return QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli");
}

QStringList workspaceArgs(const QString& dataDir, const QString& command, const QStringList& args) {
    return QStringList{QStringLiteral("--data-dir"),
                       dataDir,
                       command,
                       QStringLiteral("--uid"),
                       QStringLiteral("7"),
                       QStringLiteral("--workspace"),
                       kWorkspace} +
           args;
}

QString workspaceDatabasePath(const QString& dataDir) {
    return dataDir + QStringLiteral("/user_dbs/uid_7/ws_") + kWorkspace +
           QStringLiteral("/whois.sqlite");
}

void storeSensitiveWords(const QString& dataDir, const QStringList& words) {
    // The override stays set after this returns. The shared file is migrated first so that the
    // word table exists before the words are replaced.
    setAppDataDirOverride(dataDir);
    const auto database = awaitTask(Database::open(StoragePaths::sharedDatabaseFile()));
    awaitTask(database->transaction([](SqlConnection& c) { SharedDatabase::migrate(c); }));
    awaitTask(SensitiveWordStore(database).replaceWords(words, 0));
    awaitTask(database->close());
}

void expectRefused(const CliResult& result, int exitCode, const QByteArray& message,
                   const std::string& what) {
    EXPECT_EQ(result.exitCode, exitCode) << what;
    EXPECT_TRUE(result.err.contains(message)) << what << ": " << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << what;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool waitForEnd(QProcess& process, int timeoutMs) {
    return QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                           timeoutMs);
}

// Input is written only if the process started within 10 s. Closing the write channel lets the
// child see the end of its input. A process that crashed or was killed reports -1 as its exit
// code.
CliResult runCli(QProcess& process, const QStringList& args, const QByteArray& input,
                 int timeoutMs) {
    process.start(cliPath(), args);
    if (process.waitForStarted(10000)) {
        process.write(input);
        process.closeWriteChannel();
    }
    CliResult result;
    result.finished = waitForEnd(process, timeoutMs);
    if (!result.finished) {
        process.kill();
        waitForEnd(process, 10000);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

CliResult runCli(const QStringList& args, const QByteArray& input, int timeoutMs) {
    QProcess process;
    return runCli(process, args, input, timeoutMs);
}

} // namespace kelvarn::testcli
