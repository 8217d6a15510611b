/*
 * Decides whether a lookup was refused by its registry. A RateLimited status always counts, and a
 * Failed one counts when its raw reply or its error text contains one of the refusal phrases.
 */
#include "query/RegistryRefusal.h"

#include <initializer_list>

namespace kelvarn {

namespace {

bool mentionsRefusal(const QString& text) {
    // Lower-cases once, so each phrase, written here in lower case, matches the text whatever its
    // capitalisation.
    const QString lower = text.toLower();
    for (const QStringView phrase :
         {u"too many", u"rate limit", u"exceeded", u"try again later", u"access denied",
          u"temporarily blocked", u"banned", u"blacklisted"}) {
        if (lower.contains(phrase))
            return true;
    }
    return false;
}

} // namespace

bool isRegistryRefusal(const LookupResult& result) {
    if (result.regStatus == RegStatus::RateLimited)
        return true;
    return result.regStatus == RegStatus::Failed &&
           (mentionsRefusal(result.raw) || mentionsRefusal(result.error));
}

} // namespace kelvarn
