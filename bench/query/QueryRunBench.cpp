// End to end: `kelvarn-cli query run` over 100,000 names in three suffix groups against the
// loopback WHOIS fake answering at once, concurrency 30 per group, results written. Reports
// names per second and the peak resident memory of the command-line processes.
#include "BenchWorkspace.h"

#include "fakes/FakeServerThread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

constexpr int kNames = 100000;

bool runCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"), args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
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
        if (!runCli(workspace + QStringList{QStringLiteral("add"), list.fileName()})) {
            state.SkipWithError("add failed");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const bool ran = runCli(
            workspace + QStringList{QStringLiteral("run"), QStringLiteral("--concurrency"),
                                    QStringLiteral("30"), QStringLiteral("--whois"),
                                    QStringLiteral("com=") + server, QStringLiteral("--whois"),
                                    QStringLiteral("cn=") + server, QStringLiteral("--whois"),
                                    QStringLiteral("top=") + server});
        state.counters["names_per_s"] = kNames / (static_cast<double>(clock.elapsed()) / 1000.0);
        if (!ran)
            state.SkipWithError("run failed");
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_CliRunHundredThousand)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
