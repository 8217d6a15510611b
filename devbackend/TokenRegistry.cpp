#include "TokenRegistry.h"

#include "RandomText.h"

#include <algorithm>

namespace kelvarn::devbackend {

QString TokenRegistry::issue(qint64 uid, const QString& deviceIdentifier,
                             bool pendingVerification) {
    const QString token = randomHex(24);
    sessions_.insert(token, Session{uid, deviceIdentifier, pendingVerification,
                                    std::chrono::system_clock::now() + lifetime_});
    return token;
}

std::optional<Session> TokenRegistry::find(const QString& token) {
    const auto found = sessions_.constFind(token);
    if (found == sessions_.cend())
        return std::nullopt;
    if (found->expiresAt <= std::chrono::system_clock::now()) {
        sessions_.erase(found);
        return std::nullopt;
    }
    return *found;
}

void TokenRegistry::retire(const QString& token, std::chrono::seconds grace) {
    const auto found = sessions_.find(token);
    if (found != sessions_.end())
        found->expiresAt = std::min(found->expiresAt, std::chrono::system_clock::now() + grace);
}

void TokenRegistry::revokePending(qint64 uid, const QString& deviceIdentifier) {
    sessions_.removeIf([&](const auto& entry) {
        const Session& session = entry.value();
        return session.pendingVerification && session.uid == uid &&
               session.deviceIdentifier == deviceIdentifier;
    });
}

} // namespace kelvarn::devbackend
