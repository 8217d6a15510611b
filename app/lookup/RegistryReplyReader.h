#pragma once

#include "lookup/LookupResult.h"

#include <QString>

namespace kelvarn {

// The second reading of a reply that the fixed phrases leave unanswered: the registry's own
// status values, the record of a registered name in its layout, then its refusal, reservation
// and not-found texts, from the bundled rule table. Sets the status and, for a registered name,
// the fields; leaves result as it is when nothing answers.
void readRegistryReply(const QString& reply, const QString& suffix, LookupResult& result);

} // namespace kelvarn
