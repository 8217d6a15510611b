#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <utility>
#include <vector>

namespace kelvarn {

// A network interface as the device identity sees it: its name and whether it has an address.
struct InterfaceSummary {
    QString name;
    bool hasAddress = false;
    bool isLoopback = false;
};

// The identifier the backend ties a login to: MD5 (32 lower-case hex digits) of the first
// non-loopback interface's name with an address, followed by the host name; "default_device_id"
// when no interface qualifies.
QString deviceIdentifierFrom(const std::vector<InterfaceSummary>& interfaces,
                             const QString& hostName);

// Both are computed once per process and cached in the SessionStore.
QCoro::Task<QString> getDeviceIdentifier();
QCoro::Task<QString> getDeviceName();

} // namespace kelvarn
