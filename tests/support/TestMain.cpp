#include "support/TestChild.h"

#include <QStandardPaths>
#include <gmock/gmock.h>

#ifdef KELVARN_WIDGET_TESTS
#include "shell/ApplicationModule.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Tests drive coroutines, sockets and timers, which all need a Qt application object; test mode
// keeps the standard locations away from the real user's files. A binary started as a child of
// one of its own tests runs that child instead. Tests of the screens get the application's own
// locale, texts and look, so that they see what users see.
int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(argc, argv);
#ifdef KELVARN_WIDGET_TESTS
    kelvarn::prepareApplication(app, {});
#endif
    if (const auto childExit = kelvarn::testchild::runIfAsked(app.arguments()))
        return *childExit;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
