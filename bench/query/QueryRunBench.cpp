// End to end: `kelvarn-cli query run` over 100,000 names in three suffix groups against the
// loopback WHOIS fake answering at once, concurrency 30 per group, results written. Reports
// names per second and the peak resident memory of the run.
#include "BenchWorkspace.h"
#include "CliRun.h"

#include "fakes/FakeServerThread.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

constexpr int kNames = 100000;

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
        if (!addThroughCli(dir.path(), benchNames(kNames))) {
            state.SkipWithError("add failed");
            return;
        }
        state.ResumeTiming();
        const CliRun run =
            runCli(queryArgs(dir.path()) +
                   QStringList{QStringLiteral("run"), QStringLiteral("--concurrency"),
                               QStringLiteral("30"), QStringLiteral("--whois"),
                               QStringLiteral("com=") + server, QStringLiteral("--whois"),
                               QStringLiteral("cn=") + server, QStringLiteral("--whois"),
                               QStringLiteral("top=") + server});
        state.counters["names_per_s"] = kNames / run.seconds;
        state.counters["peak_rss_MB"] = run.peakMb;
        if (!run.succeeded)
            state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_CliRunHundredThousand)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
