#include "lookup/RegistryReplyReader.h"

#include "lookup/RegistryDate.h"
#include "lookup/RegistryRules.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisRecordLines.h"

#include <optional>

namespace kelvarn {

namespace {

// What a reply shows of a domain record in the registry's layout.
struct RegistryRecord {
    QString created;
    QString expires;
    QString registrar;
    QStringList nameServers;
    QStringList statuses;
    std::optional<int> statusVerdict;

    bool isRegistered() const {
        return !created.isEmpty() || !expires.isEmpty() || !registrar.isEmpty() ||
               !nameServers.isEmpty();
    }
};

bool hasDigit(QStringView text) {
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// A domain has a handful of name servers and status values; a reply that lists more is not
// read further for them, which also keeps the duplicate check short.
constexpr qsizetype MaxListed = 16;

// The host name at the start of a name-server value ("ns1.example.net. [192.0.2.1]"); empty
// when the value starts with anything else.
QString hostName(QStringView value) {
    qsizetype end = 0;
    while (end < value.size() && !value[end].isSpace())
        ++end;
    QStringView host = value.left(end);
    while (host.endsWith(u'.'))
        host.chop(1);
    if (host.size() > 253 || !host.contains(u'.'))
        return {};
    bool hasLetter = false;
    for (const QChar c : host) {
        if (c.isLetter())
            hasLetter = true;
        else if (!c.isDigit() && c != u'.' && c != u'-')
            return {};
    }
    return hasLetter ? host.toString() : QString();
}

void takeFirst(QString& target, const QString& value) {
    if (target.isEmpty())
        target = value;
}

void addDistinct(QStringList& list, const QString& value) {
    if (!value.isEmpty() && list.size() < MaxListed && !list.contains(value))
        list.append(value);
}

RegistryRecord readRecord(const QString& reply, const RegistryRules& rules) {
    RegistryRecord record;
    for (const RecordLine& line : readRecordLines(reply, rules.labels)) {
        switch (line.field) {
        case RegistryField::Created:
            if (hasDigit(line.value))
                takeFirst(record.created, line.value);
            break;
        case RegistryField::Expires:
            if (hasDigit(line.value))
                takeFirst(record.expires, line.value);
            break;
        case RegistryField::Registrar:
            takeFirst(record.registrar, cleanValue(line.value));
            break;
        case RegistryField::NameServer:
            addDistinct(record.nameServers, hostName(line.value));
            break;
        case RegistryField::Status:
            addDistinct(record.statuses, line.value);
            if (!record.statusVerdict) {
                const auto verdict = rules.statusValues.constFind(line.value.toLower());
                if (verdict != rules.statusValues.cend())
                    record.statusVerdict = *verdict;
            }
            break;
        }
    }
    return record;
}

int phraseVerdict(const QString& reply, const RegistryRules& rules) {
    const QString lowerReply = reply.toLower();
    for (const VerdictRules& verdict : rules.verdicts) {
        if (verdict.matches(lowerReply))
            return verdict.code;
    }
    return RegStatus::Failed;
}

int verdictOf(const QString& reply, const RegistryRecord& record, const RegistryRules& rules) {
    if (record.statusVerdict)
        return *record.statusVerdict;
    if (record.isRegistered())
        return RegStatus::Registered;
    return phraseVerdict(reply, rules);
}

void replaceWhenSet(QString& target, const QString& value) {
    if (!value.isEmpty())
        target = value;
}

} // namespace

void readRegistryReply(const QString& reply, const QString& suffix, LookupResult& result) {
    const std::shared_ptr<const RegistryRules> rules = RegistryRules::forSuffix(suffix);
    const RegistryRecord record = readRecord(reply, *rules);
    const int verdict = verdictOf(reply, record, *rules);
    if (verdict == RegStatus::Failed)
        return;
    result.setStatus(verdict);
    if (verdict != RegStatus::Registered)
        return;
    // The fixed expressions still find what they can (registrant, e-mail, status); the
    // registry's own labels give the dates, registrar and name servers, and the status where
    // the fixed expression finds none.
    extractWhoisFields(reply, QString(), result);
    replaceWhenSet(result.createdDate, normalizeRegistryDate(record.created, rules->dayFirst));
    replaceWhenSet(result.expiryDate, normalizeRegistryDate(record.expires, rules->dayFirst));
    replaceWhenSet(result.registrar, record.registrar);
    replaceWhenSet(result.nameServers, record.nameServers.join(u','));
    if (result.domainStatus.isEmpty())
        result.domainStatus = record.statuses.join(u',');
}

} // namespace kelvarn
