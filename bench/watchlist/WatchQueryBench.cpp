// The watch-list filter at the size users reach: 100,000 followed names, filtered by a keyword and
// a registration-date range, all matching rows read. Goal: at most 200 ms per query.
#include "storage/AppDataDir.h"
#include "storage/WorkspaceDatabase.h"
#include "support/FollowedRows.h"
#include "watchlist/WatchListStore.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvarn;

namespace {

// 100,000 followed rows in a fresh workspace of a temporary application folder.
struct FollowedWorkspace {
    FollowedWorkspace() {
        setAppDataDirOverride(dir.path());
        QCoro::waitFor(workspace.open());
        store.emplace(workspace.database());
        QCoro::waitFor(
            store->addRows(bench::followedRows(100'000, QDate(2026, 1, 1), 25 * 365, 26)));
    }
    ~FollowedWorkspace() {
        store.reset();
        QCoro::waitFor(workspace.close());
    }

    QTemporaryDir dir;
    WorkspaceDatabase workspace{u"7"_qs, u"3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e"_qs};
    std::optional<WatchListStore> store;
};

void BM_FilterHundredThousandRows(benchmark::State& state) {
    FollowedWorkspace followed;
    WatchFilter filter;
    filter.keywords = u"ab"_qs;
    filter.startDate = u"2005-01-01"_qs;
    filter.endDate = u"2020-12-31"_qs;
    qsizetype matched = 0;
    for (auto _ : state)
        matched = QCoro::waitFor(followed.store->query(filter)).size();
    state.counters["rows_matched"] = static_cast<double>(matched);
}
BENCHMARK(BM_FilterHundredThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without a filter every row is read: the heaviest query the screen can ask for.
void BM_ReadAllHundredThousandRows(benchmark::State& state) {
    FollowedWorkspace followed;
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(followed.store->query({})).size());
}
BENCHMARK(BM_ReadAllHundredThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
