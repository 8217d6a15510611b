/*
 * Tests the device identifier. deviceIdentifierFrom takes interface entries and a host name and
 * returns a 32-character hash, or default_device_id when no entry qualifies. getDeviceIdentifier
 * and getDeviceName return the process's own values as tasks.
 */
#include "account/DeviceIdentity.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

using namespace kelvarn;

// The expected identifier was computed outside this code: printf '%s' eth1pc-01 | md5sum
TEST(DeviceIdentity, HashesTheFirstUsableInterfaceWithTheHostName) {
    const QString expected = QStringLiteral("cd5cabfb9b8a21d53ca04164734a5174");
    // lo has both flags set and eth0 has neither, so eth1 is the first entry with the first flag
    // set and the second clear; wlan0 comes after it and is ignored.
    EXPECT_EQ(deviceIdentifierFrom({{QStringLiteral("lo"), true, true},
                                    {QStringLiteral("eth0"), false, false},
                                    {QStringLiteral("eth1"), true, false},
                                    {QStringLiteral("wlan0"), true, false}},
                                   QStringLiteral("pc-01")),
              expected);
}

TEST(DeviceIdentity, LoopbackOnlyMachineGetsTheDefaultIdentifier) {
    EXPECT_EQ(deviceIdentifierFrom({{QStringLiteral("lo"), true, true}}, QStringLiteral("pc")),
              QStringLiteral("default_device_id"));
    EXPECT_EQ(deviceIdentifierFrom({}, QStringLiteral("pc")), QStringLiteral("default_device_id"));
}

// The value depends on the machine, either a 32-character hash or the fallback, but both calls
// must return the same string.
TEST(DeviceIdentity, IsComputedOncePerProcess) {
    const QString first = awaitTask(getDeviceIdentifier());
    EXPECT_EQ(first.size() == 32 || first == u"default_device_id", true);
    EXPECT_EQ(awaitTask(getDeviceIdentifier()), first);
    EXPECT_FALSE(awaitTask(getDeviceName()).isEmpty());
}
