#pragma once

#include <QString>

#include <optional>

namespace kelvarn {

// The process-wide session values: the access token (empty until login, replaced by renewal,
// emptied by logout; never written to disk) and the device identity, which is computed once per
// process by the account code and cached here. All access happens on the UI thread.
class SessionStore {
public:
    static SessionStore& instance();

    const QString& accessToken() const { return accessToken_; }
    void setAccessToken(const QString& token) { accessToken_ = token; }
    void clearAccessToken() { accessToken_.clear(); }

    const std::optional<QString>& deviceIdentifier() const { return deviceIdentifier_; }
    void setDeviceIdentifier(const QString& identifier) { deviceIdentifier_ = identifier; }

    const std::optional<QString>& deviceName() const { return deviceName_; }
    void setDeviceName(const QString& name) { deviceName_ = name; }

private:
    SessionStore() = default;

    QString accessToken_;
    std::optional<QString> deviceIdentifier_;
    std::optional<QString> deviceName_;
};

} // namespace kelvarn
