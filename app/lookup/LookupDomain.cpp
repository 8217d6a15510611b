#include "lookup/LookupDomain.h"

#include "lookup/DomainName.h"
#include "lookup/LookupTables.h"
#include "lookup/RdapClient.h"
#include "lookup/WhoisClient.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisFieldPatterns.h"
#include "lookup/WhoisReplyReader.h"

namespace kelvarn {

namespace {

bool isBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

bool followsRegistrarReferral(const QString& suffix) {
    return suffix == u"com" || suffix == u"net" || suffix == u"cc";
}

// The registrar's own server often knows the registrant; its silence or failure changes nothing.
QCoro::Task<> mergeRegistrarReply(const QString& registryReply, const QString& domain,
                                  LookupResult& result) {
    const QString referral =
        extractField(registryReply, WhoisField::WhoisServer).value_or(QString()).trimmed();
    if (referral.isEmpty())
        co_return;
    const WhoisReply reply = co_await whoisQuery(referral, domain);
    if (reply.ok() && !isBlank(reply.text))
        mergeReferralFields(reply.text, result);
}

QCoro::Task<LookupResult> lookupNormalised(QString domain) {
    LookupResult result;
    result.suffix = suffixOf(domain);
    if (!domain.contains(u'.')) {
        result.setStatus(RegStatus::Malformed);
        result.error = QStringLiteral("域名格式无效");
        co_return result;
    }
    const QString server = LookupTables::current()->whoisServer(result.suffix);
    if (server.isEmpty())
        co_return co_await rdapLookup(domain, std::move(result));

    const WhoisReply reply = co_await whoisQuery(server, domain);
    if (!reply.ok()) {
        result.error = QStringLiteral("WHOIS: ") + reply.error;
    } else if (!isBlank(reply.text)) {
        result = readWhoisReply(reply.text, result.suffix);
        if (!result.success && !LookupTables::current()->rdapBase(result.suffix).isEmpty()) {
            const QString previousError = result.statusText;
            co_return co_await rdapLookup(domain, std::move(result), previousError);
        }
        if (followsRegistrarReferral(result.suffix) && result.regStatus == RegStatus::Registered)
            co_await mergeRegistrarReply(reply.text, domain, result);
        co_return result;
    }
    const QString previousError = result.error;
    co_return co_await rdapLookup(domain, std::move(result), previousError);
}

} // namespace

QCoro::Task<LookupResult> lookupDomain(QString domain) {
    const QString normalised = normalizeDomainInput(domain);
    try {
        co_return co_await lookupNormalised(normalised);
    } catch (const std::exception& error) {
        // Nothing below is meant to raise; should it, the caller still gets a result.
        LookupResult result;
        result.suffix = suffixOf(normalised);
        result.setStatus(RegStatus::Failed);
        result.error = QString::fromUtf8(error.what());
        co_return result;
    }
}

} // namespace kelvarn
