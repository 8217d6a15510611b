// The watch-list filter at the size users reach: 100,000 followed names, filtered by a keyword and
// a registration-date range, all matching rows read. Goal: at most 200 ms per query.
#include "storage/AppDataDir.h"
#include "storage/WorkspaceDatabase.h"
#include "watchlist/WatchListStore.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

using namespace kelvarn;

namespace {

QList<WatchInsertRow> followedRows(int count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 9);
    std::uniform_int_distribution<int> day(0, 25 * 365);
    const QStringList suffixes{u"com"_qs, u"cn"_qs, u"net"_qs, u"top"_qs};
    const QDate epoch(2000, 1, 1);
    QList<WatchInsertRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int j = length(random); j > 0; --j)
            name.append(QChar(u'a' + letter(random)));
        const QString& suffix = suffixes.at(i % suffixes.size());
        const QDate registered = epoch.addDays(day(random));
        rows.append({name + QString::number(i) + u'.' + suffix,
                     suffix,
                     {u"已注册"_qs,
                      registered.toString(Qt::ISODate),
                      registered.addYears(26).toString(Qt::ISODate),
                      u"Registrar Inc."_qs,
                      {},
                      {},
                      u"ns1.example.net,ns2.example.net"_qs,
                      u"ok"_qs}});
    }
    return rows;
}

// 100,000 followed rows in a fresh workspace of a temporary application folder.
struct FollowedWorkspace {
    FollowedWorkspace() {
        setAppDataDirOverride(dir.path());
        QCoro::waitFor(workspace.open());
        store.emplace(workspace.database());
        QCoro::waitFor(store->addRows(followedRows(100'000)));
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
