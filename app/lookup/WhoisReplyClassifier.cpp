/*
 * Maps a WHOIS reply to a registration status by ordered phrase checks on its lower-cased text,
 * with extra rules for the wang and top suffixes. The order matters, because one reply can contain
 * phrases of several statuses.
 */
#include "lookup/WhoisReplyClassifier.h"

#include "lookup/RegStatus.h"
#include "lookup/WhoisFieldPatterns.h"

#include <initializer_list>

namespace kelvarn {

namespace {

bool containsAny(const QString& text, std::initializer_list<QStringView> phrases) {
    for (const QStringView phrase : phrases) {
        if (text.contains(phrase))
            return true;
    }
    return false;
}

} // namespace

int classifyWhoisReply(const QString& reply, const QString& suffix) {
    // Without a given date, the RegDate field is read from the reply; no match gives an empty
    // date.
    return classifyWhoisReply(reply, suffix,
                              extractField(reply, WhoisField::RegDate).value_or(QString()));
}

int classifyWhoisReply(const QString& reply, const QString& suffix, const QString& regDate) {
    if (!regDate.isEmpty())
        return RegStatus::Registered;

    // The phrases are all written in lower case, so lower-casing the reply makes them match any
    // case.
    const QString text = reply.toLower();
    const QString lowerSuffix = suffix.toLower();
    // These checks come before the reserved ones, so a reply containing both "not found" and
    // "reserved by " is Available.
    if (containsAny(text, {u"no match", u"not found", u"no found", u"no object found",
                           u"not been registered."}))
        return RegStatus::Available;

    const bool objectMissing = text.contains(u"the queried object does not exist:");
    // For wang a reservation notice counts before the missing-object phrase, and a missing object
    // is Available before the generic reserved checks run.
    if (lowerSuffix == u"wang") {
        if (text.contains(u"reserved by the registry"))
            return RegStatus::Reserved;
        if (objectMissing)
            return RegStatus::Available;
    }
    if (containsAny(text, {u"is an icann reserved name and is not available for registration",
                           u"note that the lack of a whois record for a particular domain does "
                           u"not indicate that the name is available for registration"}))
        return RegStatus::Reserved;
    if (objectMissing) {
        if (containsAny(text,
                        {u"the domain you request is prohibited",
                         u"name collision reservation from icann", u"reserved by the registry"}))
            return RegStatus::Reserved;
        // For top a missing object without a reservation phrase is Available; other suffixes fall
        // through to the later checks.
        if (lowerSuffix == u"top")
            return RegStatus::Available;
    }
    if (text.contains(u"is in auditing"))
        return RegStatus::UnderAudit;
    if (containsAny(text, {u"is in the reserved", u"the domain you want to register is reserved",
                           u"reserved domain", u"domain is reserved", u"reserved by ",
                           u"registry reserved", u"community reserved name",
                           u"can not be registered online", u"it has been reserved"}))
        return RegStatus::Reserved;
    if (containsAny(text, {u"queried interval is too short", u"limit exceeded",
                           u"number of allowed queries exceeded", u"your access is too fast"}))
        return RegStatus::RateLimited;
    // A reply matching none of the phrases, an empty one included, counts as Failed.
    return RegStatus::Failed;
}

} // namespace kelvarn
