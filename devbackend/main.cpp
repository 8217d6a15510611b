// kelvarn-devbackend: the local stand-in for the backend service.
//   kelvarn-devbackend [--port N] [--state DIR] [--token-lifetime SECONDS]
#include "DevBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

// Written only from the signal handler and polled by main; volatile sig_atomic_t is the type a
// handler may portably set.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

int usage() {
    std::fputs("usage: kelvarn-devbackend [--port N] [--state DIR] [--token-lifetime SECONDS]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kelvarn::devbackend::DevBackendOptions options;
    options.stateDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                           .filePath(QStringLiteral("kelvarn-devbackend"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Every option takes a value. A trailing option, an unknown one or a number that fails to
    // parse ends with usage and exit code 2; e.g. "--port abc" leaves ok false.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (i + 1 >= args.size())
            return usage();
        const QString value = args.at(++i);
        bool ok = true;
        if (option == QStringLiteral("--port"))
            options.port = value.toInt(&ok);
        else if (option == QStringLiteral("--state"))
            options.stateDir = value;
        else if (option == QStringLiteral("--token-lifetime"))
            options.tokenLifetime = std::chrono::seconds(value.toLongLong(&ok));
        else
            return usage();
        if (!ok)
            return usage();
    }

    // A failure to set up or start the backend comes out as an exception, whose message goes to
    // stderr with exit code 1.
    try {
        kelvarn::devbackend::DevBackend backend(options);
        backend.start();
        std::printf("kelvarn-devbackend listening on %s (state in %s)\n",
                    backend.baseUrl().toUtf8().constData(),
                    QDir::toNativeSeparators(options.stateDir).toUtf8().constData());
        // Flushed so that a parent reading stdout through a pipe sees the listening line at once,
        // not when the buffer fills.
        std::fflush(stdout);
        // The handler only sets the flag. The loop below polls it every 200 ms, so stop runs on
        // the main thread, not inside the handler.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        while (!stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        backend.stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarn-devbackend: %s\n", error.what());
        return 1;
    }
    return 0;
}
