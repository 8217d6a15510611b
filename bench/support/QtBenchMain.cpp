#include <benchmark/benchmark.h>

#ifdef KELVARN_BENCH_WIDGETS
#include "shell/ApplicationModule.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

// Benchmarks of sockets, timers and database replies need a Qt application object; those of the
// screens a widget application, offscreen unless told otherwise, with the application's look.
int main(int argc, char** argv) {
#ifdef KELVARN_BENCH_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelvarn::prepareApplication(app, {});
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
