// The generator page under load, offscreen with the application's look:
// - generating 1,000 × 1,000 prefixes (10,000-word sensitive list) from the page's own button
//   while a 5 ms timer runs beside it; goal: the event loop never more than 50 ms late;
// - the list of a million stored prefixes, scrolled to 20 random places; goal: the rows in view
//   shown within 100 ms at the 95th percentile. Then the list is scrolled end to end a page of
//   rows at a time; the counters tell how much memory that added and how many pages stay kept.
#include "generator/GeneratorScreen.h"
#include "generator/PrefixListModel.h"
#include "generator/PrefixStore.h"
#include "settings/SensitiveWordFilter.h"
#include "storage/AppDataDir.h"
#include "storage/WorkspaceDatabase.h"
#include "support/LatenessProbe.h"
#include "support/ResidentMemory.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace kelvarn;

namespace {

QStringList randomWords(std::mt19937& random, int count, int minLength, int maxLength) {
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> letter(0, 25);
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString word;
        for (int j = length(random); j > 0; --j)
            word.append(QChar(u'a' + letter(random)));
        words.append(word);
    }
    return words;
}

// Runs the event loop, as the program would, until done holds; looked at every millisecond.
void runEventsUntil(const std::function<bool()>& done) {
    if (done())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    loop.exec();
}

// A workspace in a temporary folder and the page in a window of the work size.
struct ShownScreen {
    QTemporaryDir dir;
    WorkspaceDatabase workspace;
    QString pasteBox;
    QMap<QString, bool> ticks;
    QWidget window;
    GeneratorScreen* screen = nullptr;

    explicit ShownScreen(const std::function<void(WorkspaceDatabase&)>& prepare = {}) {
        setAppDataDirOverride(dir.path());
        workspace = WorkspaceDatabase(u"7"_qs, u"3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e"_qs);
        QCoro::waitFor(workspace.open());
        if (prepare)
            prepare(workspace);
        screen = new GeneratorScreen(workspace, GeneratorShellLink{pasteBox, ticks, {}, {}, {}},
                                     &window);
        window.resize(1200, 850);
        screen->resize(window.size());
        window.show();
        runEventsUntil(
            [&] { return window.findChild<QPushButton*>(u"dictionaryPicker"_qs)->isEnabled(); });
    }
    ~ShownScreen() {
        delete screen;
        QCoro::waitFor(workspace.close());
    }
};

void BM_GenerateOnThePage(benchmark::State& state) {
    std::mt19937 random(5);
    const QString left = randomWords(random, 1000, 3, 6).join(u'\n');
    const QString right = randomWords(random, 1000, 3, 6).join(u'\n');
    SensitiveWordFilter::instance().setWords(randomWords(random, 10'000, 5, 7));
    ShownScreen shown;
    shown.window.findChild<QPlainTextEdit*>(u"leftWordsBox"_qs)->setPlainText(left);
    shown.window.findChild<QPlainTextEdit*>(u"rightWordsBox"_qs)->setPlainText(right);
    auto* start = shown.window.findChild<QPushButton*>(u"startGeneration"_qs);
    qint64 worstLateness = 0;
    for (auto _ : state) {
        bench::LatenessProbe probe(5);
        start->click();
        runEventsUntil([&] { return !shown.screen->generationStatus().generating; });
        worstLateness = std::max(worstLateness, probe.worstMs());
    }
    state.counters["stored"] = static_cast<double>(shown.screen->generationStatus().count);
    state.counters["worst_lateness_ms"] = static_cast<double>(worstLateness);
    SensitiveWordFilter::instance().setWords({});
}
BENCHMARK(BM_GenerateOnThePage)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void storeMillionPrefixes(WorkspaceDatabase& workspace) {
    PrefixStore store(workspace.database());
    QStringList batch;
    for (int i = 0; i < 1'000'000; ++i) {
        batch.append(u"prefix"_qs + QString::number(i));
        if (batch.size() == 50'000)
            QCoro::waitFor(store.store(std::exchange(batch, {})));
    }
}

void BM_ScrollMillionStoredPrefixes(benchmark::State& state) {
    ShownScreen shown(storeMillionPrefixes);
    runEventsUntil([&] { return shown.screen->generationStatus().count == 1'000'000; });
    auto* list = shown.window.findChild<QListView*>(u"storedPrefixList"_qs);
    PrefixListModel* model = shown.screen->prefixModel();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> row(0, 1'000'000 - 1);
    const auto inView = [&] {
        const QModelIndex first = list->indexAt(QPoint(1, 1));
        const QModelIndex last = list->indexAt(QPoint(1, list->viewport()->height() - 2));
        return first.isValid() && model->isRowLoaded(first.row()) &&
               (!last.isValid() || model->isRowLoaded(last.row()));
    };
    // Shows row at the top of the list and waits for the rows in view; returns the time taken.
    const auto showAtTop = [&](int top) {
        QElapsedTimer clock;
        clock.start();
        list->scrollTo(model->index(top), QAbstractItemView::PositionAtTop);
        list->viewport()->repaint();
        runEventsUntil(inView);
        list->viewport()->repaint();
        return clock.nsecsElapsed() / 1e6;
    };
    QList<double> shownMs;
    for (auto _ : state) {
        for (int jump = 0; jump < 20; ++jump)
            shownMs.append(showAtTop(row(random)));
    }
    std::sort(shownMs.begin(), shownMs.end());
    state.counters["p95_ms"] = shownMs.at((shownMs.size() * 95 + 99) / 100 - 1);
    state.counters["max_ms"] = shownMs.last();
    state.counters["median_ms"] = shownMs.at(shownMs.size() / 2);

    const double residentBefore = bench::memoryMiB("VmRSS:");
    for (int top = 0; top < 1'000'000; top += PrefixListModel::kPageRows)
        showAtTop(top);
    state.counters["end_to_end_added_MiB"] = bench::memoryMiB("VmRSS:") - residentBefore;
    state.counters["pages_kept"] = model->cachedPageCount();
}
BENCHMARK(BM_ScrollMillionStoredPrefixes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
