#include "support/TestChild.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>

// Tests drive coroutines, sockets and timers, which all need a Qt application object; test mode
// keeps the standard locations away from the real user's files. A binary started as a child of
// one of its own tests runs that child instead.
int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    if (const auto childExit = kelvarn::testchild::runIfAsked(app.arguments()))
        return *childExit;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
