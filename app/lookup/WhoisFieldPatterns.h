#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelvarn {

// The nine fields read from a WHOIS reply, each by one case-insensitive expression whose
// first group is the value.
enum class WhoisField {
    RegDate,
    ExpireDate,
    Registrar,
    RegistryName,
    RegistryOrg,
    RegistryEmail,
    DomainStatus,
    NameServer,
    WhoisServer,
};

// Group 1 of the first match, trimmed; when that is empty and there are more matches, group 1
// of the last one. No match at all gives none.
std::optional<QString> extractField(const QString& reply, WhoisField field);

// Group 1 of every match, trimmed, empty values dropped, in reply order.
QStringList extractFieldList(const QString& reply, WhoisField field);

} // namespace kelvarn
