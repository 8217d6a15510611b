/*
 * Starts the command-line program as a child process and waits for it, sampling its resident
 * memory peak from /proc while it runs. The result is a CliRun with success, seconds, peak and
 * standard output. queryArgs supplies the leading arguments that select the bench workspace.
 * addThroughCli writes the names to a file and runs the add subcommand with those arguments, so it
 * depends on both.
 */
#include "CliRun.h"

#include "BenchWorkspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace kelvarn::bench {

namespace {

// The high-water mark of a process's resident memory in MB, 0 once it is gone.
double residentPeakMb(qint64 pid) {
    // Once the child has exited its /proc entry is gone, the open fails and 0 is returned, which
    // the caller's std::max leaves without effect.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmHWM:   204800 kB": mid(6) skips the tag, the first token is kB,
        // and 204800 / 1024 gives 200 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

CliRun runCli(const QStringList& args) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    // The clock starts before the process does, so seconds includes process startup.
    process.start(QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"), args);
    CliRun run;
    // If the program never starts, the zeroed CliRun returns with succeeded false.
    if (!process.waitForStarted(-1))
        return run;
    // Polls every 50 ms and samples memory after each timeout; the high-water mark only grows, so
    // the maximum of the samples is kept.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50))
        run.peakMb = std::max(run.peakMb, residentPeakMb(process.processId()));
    run.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // A crash or a nonzero exit code both count as failure.
    run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.output = process.readAllStandardOutput();
    return run;
}

QStringList queryArgs(const QString& dataDir) {
    return {QStringLiteral("--data-dir"),
            dataDir,
            QStringLiteral("query"),
            QStringLiteral("--uid"),
            kBenchUid,
            QStringLiteral("--workspace"),
            kBenchWorkspace};
}

bool addThroughCli(const QString& dataDir, const QStringList& names) {
    // WriteOnly truncates, so a previous names.txt in the folder is replaced.
    QFile list(QDir(dataDir).filePath(QStringLiteral("names.txt")));
    if (!list.open(QIODevice::WriteOnly))
        return false;
    // One name per line, UTF-8, with no trailing newline.
    list.write(names.join(u'\n').toUtf8());
    // Closing flushes the file before the child process reads it.
    list.close();
    return runCli(queryArgs(dataDir) + QStringList{QStringLiteral("add"), list.fileName()})
        .succeeded;
}

} // namespace kelvarn::bench
