#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

#include <memory>
#include <vector>

namespace kelvarn {

// The fields a registry's own layout is read for.
enum class RegistryField { Created, Expires, Registrar, NameServer, Status };

// Texts that mean one status code: phrases anywhere in a reply, whole lines, whole status values.
struct VerdictRules {
    int code = 0;
    std::vector<QStringMatcher> phrases; // lower case
    QStringList lines;                   // lower case, trimmed

    // Whether the reply, already in lower case, holds one of the phrases or lines.
    bool matches(QStringView lowerReply) const;
};

// What the bundled rule table says about the replies of the registry of one suffix: the texts
// that answer when the fixed phrases do not, the labels of its fields and how it writes dates.
struct RegistryRules {
    // In the order they are tried: a refusal outweighs a reservation, which outweighs "not found".
    std::vector<VerdictRules> verdicts;
    QHash<QString, int> statusValues;     // lower-case status value -> code
    QHash<QString, RegistryField> labels; // lower-case label -> field
    bool dayFirst = false;

    // The rules for suffix (as the tables key it), read once from the bundled table.
    static std::shared_ptr<const RegistryRules> forSuffix(const QString& suffix);
};

} // namespace kelvarn
