#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace kelvarn::devbackend {

struct Session {
    qint64 uid = 0;
    QString deviceIdentifier;
    // A session of a login that still waits for SMS device verification: it may only ask
    // for the SMS code.
    bool pendingVerification = false;
    std::chrono::system_clock::time_point expiresAt;
};

// Access tokens handed out at login, in memory only: a restart signs everybody out.
class TokenRegistry {
public:
    explicit TokenRegistry(std::chrono::seconds lifetime)
        : lifetime_(lifetime) {}

    QString issue(qint64 uid, const QString& deviceIdentifier, bool pendingVerification);
    // The live session of a token; expired tokens are dropped and yield nothing.
    std::optional<Session> find(const QString& token);
    void revoke(const QString& token) { sessions_.remove(token); }
    // A renewed token stays good for a short grace, so that requests signed before the renewal
    // reached the client still go through.
    void retire(const QString& token, std::chrono::seconds grace);
    // Ends the sessions that a login on this device opened for its SMS check.
    void revokePending(qint64 uid, const QString& deviceIdentifier);

private:
    std::chrono::seconds lifetime_;
    QHash<QString, Session> sessions_;
};

} // namespace kelvarn::devbackend
