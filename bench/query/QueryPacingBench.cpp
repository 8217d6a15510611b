// `kelvarn-cli query run` over 1,000 .com names against a loopback WHOIS fake that allows 50
// queries a second and refuses every query for 10 s after one over that budget, as a registry
// that bans a too eager address does; then the same names against the fake without a limit.
// Reports the run's seconds, its ratio to the budget's ideal (1,000 / 50 = 20 s), the names
// that ended failed, the queries the fake refused and the bans among them. The first ban cannot
// be avoided without knowing the budget beforehand, so 1,000 / 50 + 10 = 30 s (1.5x) is the
// least any run can take against the limited fake.
#include "BenchWorkspace.h"
#include "CliRun.h"

#include "fakes/FakeServerThread.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

constexpr int kNames = 1000;
constexpr int kBudgetPerSecond = 50;
constexpr int kBanMs = 10000;

QStringList comNames() {
    QStringList names;
    for (int i = 0; i < kNames; ++i)
        names.append(QStringLiteral("paced%1.com").arg(i));
    return names;
}

// state.range: limited (1 or 0), concurrency, delay in ms, retries.
void BM_PacedRun(benchmark::State& state) {
    const bool limited = state.range(0) != 0;
    fakes::FakeServerThread whois([limited](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply,
                                 "Domain Name: X\r\nCreation Date: 2020-05-01T10:20:30Z\r\n", 0});
        if (limited)
            server.setBudget({kBudgetPerSecond, kBanMs});
    });
    const QString server = whois.server().address();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        if (!addThroughCli(dir.path(), comNames())) {
            state.SkipWithError("add failed");
            return;
        }
        const int refusedBefore = whois.server().refusedQueries();
        const int bansBefore = whois.server().overLimitQueries();
        state.ResumeTiming();
        const CliRun run =
            runCli(queryArgs(dir.path()) +
                   QStringList{QStringLiteral("run"), QStringLiteral("--concurrency"),
                               QString::number(state.range(1)), QStringLiteral("--delay"),
                               QString::number(state.range(2)), QStringLiteral("--retries"),
                               QString::number(state.range(3)), QStringLiteral("--whois"),
                               QStringLiteral("com=") + server});
        if (!run.succeeded) {
            state.SkipWithError("run failed");
            return;
        }
        const QJsonObject statistics =
            QJsonDocument::fromJson(run.output.trimmed().split('\n').last()).object();
        state.counters["seconds"] = run.seconds;
        state.counters["x_ideal"] = run.seconds / (double(kNames) / kBudgetPerSecond);
        state.counters["failed"] = statistics.value(QStringLiteral("failed")).toDouble();
        state.counters["refused"] = whois.server().refusedQueries() - refusedBefore;
        state.counters["bans"] = whois.server().overLimitQueries() - bansBefore;
    }
}
BENCHMARK(BM_PacedRun)
    ->ArgNames({"limited", "concurrency", "delay", "retries"})
    ->Args({1, 30, 500, 15})
    ->Args({1, 5, 500, 1})
    ->Args({0, 30, 500, 15})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
