// The query list at the sizes users reach: adding 1,000,000 names, filling the list from
// 100,000 prefixes and 9 suffixes, and reading a 200-row page near the end of 1,000,000 rows.
#include "BenchWorkspace.h"

#include "storage/Database.h"

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

using namespace kelvarn;
using namespace kelvarn::bench;

namespace {

// Only addNames is timed: building the workspace, checking the count and destroying it all run
// with timing paused.
void BM_AddMillionNames(benchmark::State& state) {
    const QStringList names = benchNames(1000000);
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchWorkspace>();
        state.ResumeTiming();
        QCoro::waitFor(bench->store->addNames(names));
        state.PauseTiming();
        // Fewer stored rows than the 1,000,000 names marks the run as an error instead of
        // reporting its time.
        if (QCoro::waitFor(bench->store->count()) != names.size())
            state.SkipWithError("not every name was added");
        // The teardown stays inside the paused span so closing the workspace is not counted.
        bench.reset();
        state.ResumeTiming();
    }
    // With one iteration this is 1,000,000 items, so the library reports names per second.
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_AddMillionNames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FillFromPrefixes(benchmark::State& state) {
    BenchWorkspace bench;
    // Seeds word0 to word99999 in one transaction through a single prepared statement; reset after
    // each exec lets the statement be bound and run again.
    QCoro::waitFor(bench.workspace.database()->run([](SqlConnection& c) {
        SqlTransaction transaction(c);
        SqlStatement insert =
            c.prepare(QStringLiteral("INSERT INTO generated_prefixes (prefix) VALUES (?)"));
        for (int i = 0; i < 100000; ++i) {
            insert.bind(1, QStringLiteral("word%1").arg(i));
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }));
    const QStringList suffixes = {
        QStringLiteral("com"), QStringLiteral("net"),    QStringLiteral("org"),
        QStringLiteral("cn"),  QStringLiteral("com.cn"), QStringLiteral("top"),
        QStringLiteral("xyz"), QStringLiteral("vip"),    QStringLiteral("info")};
    qint64 rows = 0;
    for (auto _ : state)
        rows = QCoro::waitFor(bench.store->fillQueryList(suffixes));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FillFromPrefixes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Argument: 0 sorts by id (the screen's default), 1 by domain.
void BM_PageNearTheEnd(benchmark::State& state) {
    BenchWorkspace bench; // built before the timed loop; closed while the application exists
    QCoro::waitFor(bench.store->addNames(benchNames(1000000)));
    const QString column = state.range(0) == 0 ? QStringLiteral("id") : QStringLiteral("domain");
    for (auto _ : state) {
        // Reads from offset 900,000 of the 1,000,000 rows; any page shorter than kPageSize marks
        // the run as an error.
        const QList<QueryRow> rows = QCoro::waitFor(bench.store->page(900000, column, false));
        if (rows.size() != QueryListStore::kPageSize)
            state.SkipWithError("short page");
    }
    state.SetLabel(column.toStdString());
}
// Registers two runs, one per sort column; no fixed iteration count, so the library chooses it.
BENCHMARK(BM_PageNearTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
