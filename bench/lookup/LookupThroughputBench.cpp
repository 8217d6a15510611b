// lookupDomain against the loopback WHOIS fake (its own thread, answering at once) with 50
// lookups in flight, while a 10 ms timer on the same event loop records how late it fires.
#include "ReplyMix.h"

#include "fakes/FakeServerThread.h"
#include "lookup/LookupDomain.h"
#include "lookup/LookupTables.h"
#include "support/LatenessProbe.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

#include <vector>

using namespace kelvarn;

namespace {

constexpr int Concurrency = 50;
constexpr int LookupsPerRound = 5000;
constexpr int TickMs = 10;

QCoro::Task<> lookupWorker(int& next, int total, int& registered) {
    while (next < total) {
        const int index = next++;
        // Made apart from the co_await: GCC 12 releases by-value arguments of a coroutine twice
        // when its call is part of the co_await expression.
        QCoro::Task<LookupResult> lookup = lookupDomain(QStringLiteral("name%1.cn").arg(index));
        const LookupResult result = co_await std::move(lookup);
        registered += result.regStatus == RegStatus::Registered ? 1 : 0;
    }
}

QCoro::Task<int> lookupRound() {
    int next = 0;
    int registered = 0;
    std::vector<QCoro::Task<>> workers;
    for (int i = 0; i < Concurrency; ++i)
        workers.push_back(lookupWorker(next, LookupsPerRound, registered));
    for (auto& worker : workers)
        co_await worker;
    co_return registered;
}

void lookupAgainstLoopbackWhois(benchmark::State& state) {
    QByteArray cnReply;
    for (const MixedReply& reply : replyMix()) {
        if (reply.suffix == u"cn" && cnReply.isEmpty())
            cnReply = reply.bytes;
    }
    fakes::FakeServerThread fake([&](fakes::FakeWhoisServer& server) {
        server.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, cnReply, 0});
    });
    installSuffixTables({{QStringLiteral(".cn"), fake.server().address(), QString()}});

    qint64 worstLateMs = 0;
    for (auto _ : state) {
        bench::LatenessProbe probe(TickMs);
        const int registered = QCoro::waitFor(lookupRound());
        if (registered != LookupsPerRound)
            state.SkipWithError("a lookup did not read the registered reply");
        worstLateMs = std::max(worstLateMs, probe.worstMs());
    }
    state.SetItemsProcessed(state.iterations() * LookupsPerRound);
    state.counters["worst_timer_late_ms"] = double(worstLateMs);
    LookupTables::install(LookupTables::builtIn());
}

} // namespace

BENCHMARK(lookupAgainstLoopbackWhois)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
