// The separation page with 1,000,000 pasted names: from the paste to the shown result, and how
// late the event loop fell meanwhile. Goal: never more than 50 ms late.
#include "separation/SeparationScreen.h"
#include "support/LatenessProbe.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace kelvarn;

namespace {

// Builds one name per line, cycling five suffixes, as text to paste into the page.
QString pastedNames(int count) {
    const QStringList suffixes{u"com"_qs, u"cn"_qs, u"net"_qs, u"com.cn"_qs, u"xyz"_qs};
    QString text;
    // The reservation assumes about 12 characters a line, so the string rarely has to grow while
    // it is built.
    text.reserve(count * 12);
    for (int i = 0; i < count; ++i) {
        // The product is computed in 64 bits because near a million it passes the int range. As an
        // example, i = 1 gives 7919, which is "63z" in base 36.
        text += QString::number(qint64{i} * 7919 % 100'000'000, 36);
        text += u'.';
        text += suffixes.at(i % suffixes.size());
        text += u'\n';
    }
    return text;
}

void BM_SeparateMillionPastedNames(benchmark::State& state) {
    SeparationScreen screen;
    screen.resize(1200, 850);
    screen.show();
    // The KELVARN_BENCH_NAMES variable overrides the count. If its text is not a number, atoi
    // gives 0 and the pasted text is empty.
    const char* count = std::getenv("KELVARN_BENCH_NAMES");
    QGuiApplication::clipboard()->setText(pastedNames(count ? std::atoi(count) : 1'000'000));
    auto* input = screen.findChild<QPlainTextEdit*>(u"separationInput"_qs);
    auto* run = screen.findChild<QPushButton*>(u"separationRun"_qs);
    auto* clear = screen.findChild<QPushButton*>(u"separationClear"_qs);
    qint64 worstLateness = 0;
    for (auto _ : state) {
        // Each iteration clears the page and waits 50 ms, so one run's leftovers never enter the
        // next one's time.
        clear->click();
        QTest::qWait(50);
        // From the paste (Ctrl+V in the input box) to the result shown.
        bench::LatenessProbe probe(5);
        QElapsedTimer clock;
        clock.start();
        input->setFocus();
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        // The bench takes the input turning read-only as its sign that the paste was accepted.
        if (!QTest::qWaitFor([input] { return input->isReadOnly(); }, 120000))
            state.SkipWithError("the paste was never taken");
        run->click();
        if (!QTest::qWaitFor([&screen] { return !screen.isSeparating(); }, 120000))
            state.SkipWithError("the run never ended");
        // The manual time spans from the Ctrl+V to the end of the run, both waits included.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        worstLateness = std::max(worstLateness, probe.worstMs());
    }
    state.counters["worst_lateness_ms"] = static_cast<double>(worstLateness);
    state.counters["result_names"] = static_cast<double>(screen.resultNames().size());
}
BENCHMARK(BM_SeparateMillionPastedNames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
