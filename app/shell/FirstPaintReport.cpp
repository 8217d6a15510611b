/*
 * Installs an application-wide event filter that waits for the first paint of the object named
 * "loginPage", writes one line to standard error, then removes and deletes itself.
 */
#include "shell/FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace kelvarn {

namespace {

class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint &&
            watched->objectName() == QStringLiteral("loginPage")) {
            std::fputs("first paint: login page\n", stderr);
            std::fflush(stderr);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets every event, the paint included, go on to its target.
        return false;
    }
};

} // namespace

void reportFirstLoginPaint(QObject* application) {
    if (qEnvironmentVariableIsEmpty("KELVARN_REPORT_FIRST_PAINT"))
        return;
    application->installEventFilter(new FirstPaintWatch(application));
}

} // namespace kelvarn
