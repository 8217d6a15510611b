// End to end: `kelvarn-cli query run` over 100,000 names in three suffix groups against the
// loopback WHOIS fake answering at once, concurrency 30 per group, results written. Reports
// names per second and the peak resident memory of the run.
#include "BenchWorkspace.h"

#include "fakes/FakeServerThread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

constexpr int kNames = 100000;

// The high-water mark of a process's resident memory in MB, 0 once it is gone.
double residentPeakMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct CliRun {
    bool succeeded = false;
    double peakMb = 0;
};

// Runs the command-line program to its end. Its peak memory is read from its own /proc entry
// while it runs: the rusage figure of children would also count this process's memory, which a
// forked child holds until it starts the program.
CliRun runCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"), args);
    CliRun run;
    if (!process.waitForStarted(-1))
        return run;
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50))
        run.peakMb = std::max(run.peakMb, residentPeakMb(process.processId()));
    run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

void BM_CliRunHundredThousand(benchmark::State& state) {
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply,
                                 "Domain Name: X\r\nCreation Date: 2020-05-01T10:20:30Z\r\n"
                                 "Registrar: Example Registrar\r\n",
                                 0});
    });
    const QString server = whois.server().address();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QFile list(dir.filePath(QStringLiteral("names.txt")));
        if (!list.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the name list");
            return;
        }
        list.write(benchNames(kNames).join(u'\n').toUtf8());
        list.close();
        const QStringList workspace = {QStringLiteral("--data-dir"),
                                       dir.path(),
                                       QStringLiteral("query"),
                                       QStringLiteral("--uid"),
                                       kBenchUid,
                                       QStringLiteral("--workspace"),
                                       kBenchWorkspace};
        if (!runCli(workspace + QStringList{QStringLiteral("add"), list.fileName()}).succeeded) {
            state.SkipWithError("add failed");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const CliRun run = runCli(
            workspace + QStringList{QStringLiteral("run"), QStringLiteral("--concurrency"),
                                    QStringLiteral("30"), QStringLiteral("--whois"),
                                    QStringLiteral("com=") + server, QStringLiteral("--whois"),
                                    QStringLiteral("cn=") + server, QStringLiteral("--whois"),
                                    QStringLiteral("top=") + server});
        state.counters["names_per_s"] = kNames / (static_cast<double>(clock.elapsed()) / 1000.0);
        state.counters["peak_rss_MB"] = run.peakMb;
        if (!run.succeeded)
            state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_CliRunHundredThousand)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
