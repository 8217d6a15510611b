#include "account/DeviceIdentity.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace kelvarn;

TEST(DeviceIdentity, HashesTheFirstUsableInterfaceWithTheHostName) {
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash("eth1pc-01", QCryptographicHash::Md5).toHex());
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

TEST(DeviceIdentity, IsComputedOncePerProcess) {
    const QString first = QCoro::waitFor(getDeviceIdentifier());
    EXPECT_EQ(first.size() == 32 || first == u"default_device_id", true);
    EXPECT_EQ(QCoro::waitFor(getDeviceIdentifier()), first);
    EXPECT_FALSE(QCoro::waitFor(getDeviceName()).isEmpty());
}
