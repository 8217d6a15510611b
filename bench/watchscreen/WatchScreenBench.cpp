// The watch-list page over 100,000 followed names: from a changed filter to the first page of
// matching rows shown. Goal: within 200 ms.
#include "storage/AppDataDir.h"
#include "storage/WorkspaceDatabase.h"
#include "support/FollowedRows.h"
#include "watchlist/WatchListScreen.h"
#include "watchlist/WatchListStore.h"
#include "watchlist/WatchTableModel.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace kelvarn;

namespace {

// Seeds 100,000 rows into a fresh workspace, waits for the screen's first load, then times each
// search click until the first page is shown.
void BM_FilterChangeToFirstPage(benchmark::State& state) {
    QTemporaryDir dir;
    // The application data folder points at the temporary directory, so the workspace database
    // starts empty on every run.
    setAppDataDirOverride(dir.path());
    WorkspaceDatabase workspace(u"7"_qs, u"3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e"_qs);
    QCoro::waitFor(workspace.open());
    // Expiry dates start 400 days ago and span 400 days plus 25 years, so some rows have already
    // expired and the rest expire later.
    QCoro::waitFor(WatchListStore(workspace.database())
                       .addRows(bench::followedRows(100'000, QDate::currentDate().addDays(-400),
                                                    400 + 25 * 365, 5)));
    {
        // The screen lives in its own block, so it is destroyed before the workspace closes.
        WatchListScreen screen(workspace, false);
        screen.resize(1200, 850);
        screen.show();
        // The page counts as shown when loading has ended and either nothing matched or the first
        // row is loaded.
        const auto shown = [&screen] {
            return !screen.isLoading() &&
                   (screen.model().rowCount() == 0 || screen.model().rowAt(0) != nullptr);
        };
        if (!QTest::qWaitFor(shown, 60000))
            state.SkipWithError("the first load never ended");
        auto* keyword = screen.findChild<QLineEdit*>(u"watchKeyword"_qs);
        auto* search = screen.findChild<QPushButton*>(u"watchSearch"_qs);
        // Four keywords cycle, the empty one among them. Over 8 iterations each is searched twice,
        // so every click changes the filter.
        const QStringList keywords{u"ab"_qs, u"q"_qs, {}, u"zz"_qs};
        qsizetype turn = 0;
        qsizetype matched = 0;
        for (auto _ : state) {
            keyword->setText(keywords.at(turn++ % keywords.size()));
            QElapsedTimer clock;
            clock.start();
            search->click();
            if (!QTest::qWaitFor(shown, 60000))
                state.SkipWithError("a load never ended");
            state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
            // Only the last iteration's count is reported.
            matched = screen.model().rowCount();
        }
        state.counters["rows_matched_last"] = static_cast<double>(matched);
    }
    QCoro::waitFor(workspace.close());
}
BENCHMARK(BM_FilterChangeToFirstPage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

} // namespace
