// kelvarn-tour DIR: the application, offscreen, against the stand-in backend and a loopback WHOIS
// fake in a temporary data folder; one picture per screen state in DIR. Exits 0 only when every
// picture was written.
#include "Tour.h"

#include "DevBackend.h"
#include "fakes/FakeServerThread.h"
#include "shell/ApplicationModule.h"
#include "storage/AppDataDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace kelvarn;

namespace {

// Writes one line to stderr as UTF-8, so progress and errors stay apart from the picture paths
// printed on stdout.
void err(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

// Runs the registered steps in order on one shared Tour, so each step starts from the screen the
// step before left. It stops at the first step that throws or the first picture that cannot be
// saved, and returns 1. It returns 0 only after every step's picture was written.
int runSteps(tour::Tour& tour, const QDir& out) {
    int written = 0;
    const QList<tour::TourStep> steps = tour::registeredSteps();
    for (const tour::TourStep& step : steps) {
        try {
            step.reach(tour);
            // settle runs after reach and before capture, so the picture is taken only after the
            // step has reached its screen state.
            tour.settle();
        } catch (const std::exception& error) {
            err(QStringLiteral("kelvarn-tour: %1: %2")
                    .arg(step.fileName, QString::fromUtf8(error.what())));
            return 1;
        }
        const QString path = out.filePath(step.fileName);
        if (!tour.capture().save(path, "PNG")) {
            err(QStringLiteral("kelvarn-tour: cannot write ") + path);
            return 1;
        }
        ++written;
        std::printf("%s\n", path.toUtf8().constData());
    }
    err(QStringLiteral("kelvarn-tour: %1 pictures in %2").arg(written).arg(out.absolutePath()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Pictures at a device pixel ratio of 1 on a 1920 × 1080 display, whatever the machine, so
    // the signed-in window takes its full work size.
    QTemporaryDir screenConfig;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // A screen config is written only when no platform is set or it is plain "offscreen". Any
    // other platform setting is left as given. If the file cannot be opened, the run goes on with
    // the platform's default screen.
    if (platform.isEmpty() || platform == QStringLiteral("offscreen")) {
        const QString path = screenConfig.filePath(QStringLiteral("screen.json"));
        QFile config(path);
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [{"name": "tour", "x": 0, "y": 0, "width": 1920,
                "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
        }
    }
    // These variables are set before QApplication is constructed, because the platform reads them
    // at startup.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    // arguments() is read after QApplication has taken its own options, so exactly one DIR must
    // remain.
    if (args.size() != 2) {
        err(QStringLiteral("usage: kelvarn-tour DIR"));
        return 2;
    }
    QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral("."))) {
        err(QStringLiteral("kelvarn-tour: cannot create ") + args.at(1));
        return 1;
    }

    QTemporaryDir dataDir;
    QTemporaryDir backendState;
    if (!dataDir.isValid() || !backendState.isValid()) {
        err(QStringLiteral("kelvarn-tour: no temporary folder"));
        return 1;
    }
    // The override is set before the module is built, so application data goes to a temporary
    // folder that is removed on exit.
    setAppDataDirOverride(dataDir.path());

    QWidget window;
    window.setObjectName(QStringLiteral("mainWindow"));
    prepareApplication(application, {});
    ApplicationModule module(window);

    tour::Tour* tourPointer = nullptr;
    devbackend::DevBackendOptions options;
    options.stateDir = backendState.path();
    options.port = 0;
    // The callback reaches the Tour through a pointer because the Tour is built after the backend.
    // Console lines that arrive while the pointer is null are dropped.
    options.console = [&tourPointer](const QString& line) {
        if (tourPointer)
            tourPointer->appendConsole(line);
    };
    devbackend::DevBackend backend(options);
    backend.start();
    qputenv("KELVARN_API_BASE", backend.baseUrl().toUtf8());
    fakes::FakeServerThread whois([](fakes::FakeWhoisServer& server) {
        server.setDefaultScript(
            {fakes::WhoisScript::Behaviour::Reply, "No match for domain.\r\n", 0});
    });

    tour::Tour tour(window, module, backend.baseUrl());
    tourPointer = &tour;
    tour.account = QStringLiteral("tour");
    tour.password = QStringLiteral("Tour-pass-2026");
    tour.uid = backend.addUser(tour.account, tour.password, QStringLiteral("13800138000"));
    tour.whoisServer = whois.server().address();
    tour.backend = &backend;

    module.start();
    const int code = runSteps(tour, out);
    // The pointer is cleared before the Tour is destroyed. The backend, declared earlier, outlives
    // the Tour, so later console lines are not forwarded to it.
    tourPointer = nullptr;
    return code;
}
