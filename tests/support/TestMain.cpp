#include <QCoreApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>

// Tests drive coroutines, sockets and timers, which all need a Qt application object; test mode
// keeps the standard locations away from the real user's files.
int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
