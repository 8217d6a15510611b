// Real starts of the desktop program (offscreen, a fresh data folder, no backend reachable):
// the time from starting the process to the first painted login page, and the program's
// resident memory two seconds later, at rest on the login page.
#include "support/ResidentMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

void BM_StartToLoginPage(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dataDir;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KELVARN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
        // A closed port: the login page's key request fails at once, as on a machine offline.
        environment.insert(QStringLiteral("KELVARN_API_BASE"),
                           QStringLiteral("http://127.0.0.1:9"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(KELVARN_BINARY_DIR "/host/kelvarn"),
                      {QStringLiteral("--data-dir"), dataDir.path()});
        QByteArray errors;
        while (!errors.contains("first paint: login page") && clock.elapsed() < 20000) {
            program.waitForReadyRead(100);
            errors += program.readAllStandardError();
        }
        const double firstPaintMs = clock.elapsed();
        state.PauseTiming();
        if (!errors.contains("first paint: login page")) {
            state.SkipWithError("the login page was never painted");
            program.kill();
            program.waitForFinished();
            return;
        }
        QThread::msleep(2000);
        state.counters["first_paint_ms"] = firstPaintMs;
        state.counters["rss_mib_at_rest"] =
            kelvarn::bench::memoryMiB("VmRSS:", program.processId());
        program.kill();
        program.waitForFinished();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToLoginPage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
