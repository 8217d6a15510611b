#include "lookup/LookupDomain.h"

#include "lookup/DomainName.h"
#include "lookup/LookupTables.h"
#include "lookup/RdapClient.h"
#include "lookup/WhoisClient.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisFieldPatterns.h"
#include "lookup/WhoisReplyReader.h"

// Every task is made in a statement of its own before it is awaited: GCC 12 destroys the
// by-value arguments of a coroutine twice when the call is a temporary of the co_await
// expression itself.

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
    const std::optional<WhoisServerAddress> referral = WhoisServerAddress::referral(
        extractField(registryReply, WhoisField::WhoisServer).value_or(QString()));
    if (!referral)
        co_return;
    QCoro::Task<WhoisReply> asking = whoisQuery(*referral, domain);
    const WhoisReply reply = co_await std::move(asking);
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
    if (server.isEmpty()) {
        QCoro::Task<LookupResult> rdap = rdapLookup(domain, std::move(result));
        co_return co_await std::move(rdap);
    }

    QCoro::Task<WhoisReply> asking = whoisQuery(server, domain);
    const WhoisReply reply = co_await std::move(asking);
    if (!reply.ok()) {
        result.error = QStringLiteral("WHOIS: ") + reply.error;
    } else if (!isBlank(reply.text)) {
        result = readWhoisReply(reply.text, result.suffix);
        if (!result.success && !LookupTables::current()->rdapBase(result.suffix).isEmpty()) {
            const QString previousError = result.statusText;
            QCoro::Task<LookupResult> rdap = rdapLookup(domain, std::move(result), previousError);
            co_return co_await std::move(rdap);
        }
        if (followsRegistrarReferral(result.suffix) && result.regStatus == RegStatus::Registered) {
            QCoro::Task<> merging = mergeRegistrarReply(reply.text, domain, result);
            co_await std::move(merging);
        }
        co_return result;
    }
    const QString previousError = result.error;
    QCoro::Task<LookupResult> rdap = rdapLookup(domain, std::move(result), previousError);
    co_return co_await std::move(rdap);
}

} // namespace

QCoro::Task<LookupResult> lookupDomain(QString domain) {
    const QString normalised = normalizeDomainInput(domain);
    try {
        QCoro::Task<LookupResult> lookup = lookupNormalised(normalised);
        co_return co_await std::move(lookup);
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
