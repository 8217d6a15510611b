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

private:
    std::chrono::seconds lifetime_;
    QHash<QString, Session> sessions_;
};

} // namespace kelvarn::devbackend
