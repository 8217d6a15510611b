#include "lookup/WhoisFieldExtractor.h"

#include "lookup/CompiledExpression.h"
#include "lookup/DateNormalizer.h"
#include "lookup/UrlRemoval.h"
#include "lookup/WhoisFieldPatterns.h"

#include <QRegularExpression>

namespace kelvarn {

namespace {

QString fieldText(const QString& reply, WhoisField field) {
    return extractField(reply, field).value_or(QString());
}

QString emailValue(const QString& reply) {
    // The leftmost address starts where a run of local-part characters starts (the "@" it runs
    // to decides alone), so the look-behind skips every later start of the same run; without it
    // a long run before a failing "@" would be rescanned from each of its characters.
    static const QRegularExpression pattern = compiledExpression(
        QStringLiteral(R"((?<![A-Z0-9._%+-])[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,})"),
        QRegularExpression::CaseInsensitiveOption);
    const QString value = fieldText(reply, WhoisField::RegistryEmail);
    if (value.isEmpty())
        return {};
    return pattern.match(value).captured(0).trimmed();
}

QString registrantValue(const QString& reply) {
    const QString name = cleanValue(fieldText(reply, WhoisField::RegistryName));
    return name.isEmpty() ? cleanValue(fieldText(reply, WhoisField::RegistryOrg)) : name;
}

// Cleaned values, empty and repeated ones dropped (exact comparison), in reply order.
QStringList distinctValues(const QString& reply, WhoisField field) {
    QStringList values;
    for (const QString& value : extractFieldList(reply, field)) {
        const QString cleaned = cleanValue(value);
        if (!cleaned.isEmpty() && !values.contains(cleaned))
            values.append(cleaned);
    }
    return values;
}

// Registries in the auto-renew grace period show the renewed expiry date; the date is read once
// more so every such row shows the same layout. The registry's date itself is kept.
void applyAutoRenewRule(LookupResult& result) {
    if (result.domainStatus.contains(u"autoRenewPeriod"))
        result.expiryDate = normalizeDate(result.expiryDate);
}

void replaceWhenSet(QString& target, QString value) {
    if (!value.isEmpty())
        target = std::move(value);
}

} // namespace

QString cleanValue(const QString& value) {
    QString rest = value.trimmed();
    if (rest.contains(u"http"))
        rest = withoutUrls(rest);
    const QString upper = rest.toUpper();
    if (upper == u"REDACTED FOR PRIVACY" || upper == u"DATA PROTECTED" || upper == u"NOT DISCLOSED")
        return {};
    return rest.trimmed();
}

void extractWhoisFields(const QString& reply, const QString& regDate, LookupResult& result) {
    result.createdDate = normalizeDate(regDate);
    result.expiryDate = normalizeDate(fieldText(reply, WhoisField::ExpireDate));
    result.registrar = cleanValue(fieldText(reply, WhoisField::Registrar));
    result.registrant = registrantValue(reply);
    result.email = emailValue(reply);
    result.domainStatus = distinctValues(reply, WhoisField::DomainStatus).join(u',');
    result.nameServers = distinctValues(reply, WhoisField::NameServer).join(u',');
    applyAutoRenewRule(result);
    if (result.regStatus <= RegStatus::Registered)
        result.setStatus(RegStatus::Registered);
}

void mergeReferralFields(const QString& reply, LookupResult& result) {
    replaceWhenSet(result.createdDate, normalizeDate(fieldText(reply, WhoisField::RegDate)));
    replaceWhenSet(result.expiryDate, normalizeDate(fieldText(reply, WhoisField::ExpireDate)));
    replaceWhenSet(result.registrar, cleanValue(fieldText(reply, WhoisField::Registrar)));
    replaceWhenSet(result.registrant, registrantValue(reply));
    replaceWhenSet(result.email, emailValue(reply));

    QStringList statuses = result.domainStatus.split(u',', Qt::SkipEmptyParts);
    for (const QString& status : distinctValues(reply, WhoisField::DomainStatus)) {
        if (!statuses.contains(status))
            statuses.append(status);
    }
    result.domainStatus = statuses.join(u',');
    replaceWhenSet(result.nameServers, distinctValues(reply, WhoisField::NameServer).join(u','));
    applyAutoRenewRule(result);
}

} // namespace kelvarn
