#include "TokenRegistry.h"

#include "RandomText.h"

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

} // namespace kelvarn::devbackend
