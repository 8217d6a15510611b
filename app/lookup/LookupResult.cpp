/*
 * Sets one lookup's outcome and serialises it, keeping the status text and the stored reply within
 * their rules.
 */
#include "lookup/LookupResult.h"

namespace kelvarn {

// Sets the code and its display text together, so the two cannot disagree as they would after
// assigning regStatus alone.
void LookupResult::setStatus(int code) {
    regStatus = code;
    statusText = kelvarn::statusText(code);
}

// A reply shorter than MaxRawLength is kept whole.
void LookupResult::setRaw(const QString& reply) {
    raw = reply.left(MaxRawLength);
}

QJsonObject LookupResult::toJson() const {
    return QJsonObject{
        {QStringLiteral("suffix"), suffix},
        {QStringLiteral("success"), success},
        {QStringLiteral("regStatus"), regStatus},
        {QStringLiteral("statusText"), statusText},
        {QStringLiteral("createdDate"), createdDate},
        {QStringLiteral("expiryDate"), expiryDate},
        {QStringLiteral("registrar"), registrar},
        {QStringLiteral("registrant"), registrant},
        {QStringLiteral("email"), email},
        {QStringLiteral("nameServers"), nameServers},
        {QStringLiteral("domainStatus"), domainStatus},
        {QStringLiteral("deleteTime"), deleteTime},
        {QStringLiteral("raw"), raw},
        {QStringLiteral("error"), error},
    };
}

} // namespace kelvarn
