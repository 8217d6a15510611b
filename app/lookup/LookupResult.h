#pragma once

#include "lookup/RegStatus.h"

#include <QJsonObject>
#include <QString>

namespace kelvarn {

// The outcome of looking up one domain; the caller keeps the domain itself.
struct LookupResult {
    // A stored reply keeps at most this many characters; reading always sees the whole reply.
    static constexpr qsizetype MaxRawLength = 4000;

    QString suffix;
    bool success = false;
    int regStatus = RegStatus::Failed;
    QString statusText;
    QString createdDate;
    QString expiryDate;
    QString registrar;
    QString registrant;
    QString email;
    QString nameServers;
    QString domainStatus;
    QString deleteTime;
    QString raw;
    QString error;

    void setStatus(int code);
    void setRaw(const QString& reply);

    // Keys are the field names above.
    QJsonObject toJson() const;

    friend bool operator==(const LookupResult&, const LookupResult&) = default;
};

} // namespace kelvarn
