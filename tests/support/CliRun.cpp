#include "support/CliRun.h"

#include <QTest>

namespace kelvarn::testcli {

QList<QByteArray> CliResult::outLines() const {
    QByteArray text = out;
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QList<QByteArray>{} : text.split('\n');
}

QString cliPath() {
    return QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli");
}

QStringList workspaceArgs(const QString& dataDir, const QString& command,
                          const QStringList& args) {
    return QStringList{QStringLiteral("--data-dir"),
                       dataDir,
                       command,
                       QStringLiteral("--uid"),
                       QStringLiteral("7"),
                       QStringLiteral("--workspace"),
                       QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e")} +
           args;
}

bool waitForEnd(QProcess& process, int timeoutMs) {
    return QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                           timeoutMs);
}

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
