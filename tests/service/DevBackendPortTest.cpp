#include "DevBackend.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvarn::devbackend;

namespace {

// A second stand-in on a port that one already serves must fail, not share the port with it.
TEST(DevBackendPort, ATakenPortIsRefused) {
    QTemporaryDir state;
    DevBackendOptions options;
    options.stateDir = state.path();
    options.port = 0;
    options.console = [](const QString&) {
    };
    DevBackend first(options);
    options.port = first.start();

    DevBackend second(options);
    EXPECT_THROW(second.start(), std::runtime_error);
}

} // namespace
