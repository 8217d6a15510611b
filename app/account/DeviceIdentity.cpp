/*
 * Derives a device identifier from the machine's network interfaces and host name, and a device
 * name from the host name. Each is computed once and cached in the SessionStore, so later logins
 * reuse the same values.
 */
#include "account/DeviceIdentity.h"

#include "account/SessionStore.h"

#include <QCryptographicHash>
#include <QHostInfo>
#include <QNetworkInterface>

namespace kelvarn {

namespace {

// Copies every interface Qt reports, in its order, into the name, address and loopback facts that
// deviceIdentifierFrom needs, so that function never queries the network itself.
std::vector<InterfaceSummary> listInterfaces() {
    std::vector<InterfaceSummary> summaries;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        summaries.push_back({interface.name(), !interface.addressEntries().isEmpty(),
                             interface.flags().testFlag(QNetworkInterface::IsLoopBack)});
    }
    return summaries;
}

} // namespace

QString deviceIdentifierFrom(const std::vector<InterfaceSummary>& interfaces,
                             const QString& hostName) {
    for (const InterfaceSummary& interface : interfaces) {
        // The name check also skips an interface called "lo" whose loopback flag is unset.
        // Example: with lo, then eth0 without addresses, then wlan0 with one, on host "pc", the
        // hash is taken over "wlan0pc".
        if (interface.isLoopback || interface.name == u"lo" || !interface.hasAddress)
            continue;
        const QByteArray digest =
            QCryptographicHash::hash((interface.name + hostName).toUtf8(), QCryptographicHash::Md5);
        return QString::fromLatin1(digest.toHex());
    }
    return QStringLiteral("default_device_id");
}

QCoro::Task<QString> getDeviceIdentifier() {
    SessionStore& session = SessionStore::instance();
    if (!session.deviceIdentifier())
        session.setDeviceIdentifier(
            deviceIdentifierFrom(listInterfaces(), QHostInfo::localHostName()));
    co_return *session.deviceIdentifier();
}

QCoro::Task<QString> getDeviceName() {
    SessionStore& session = SessionStore::instance();
    if (!session.deviceName())
        session.setDeviceName(QHostInfo::localHostName());
    co_return *session.deviceName();
}

} // namespace kelvarn
