#pragma once

#include "lookup/LookupResult.h"

#include <QString>

namespace kelvarn {

// A field value without URLs; empty when it is only a privacy placeholder.
QString cleanValue(const QString& value);

// Fills the dates, registrar, registrant, e-mail, name servers and domain status of a registered
// domain from its reply (as received, not shortened), and sets the status to registered unless
// a higher code is already set. regDate is the registration date field as already read from
// reply.
void extractWhoisFields(const QString& reply, const QString& regDate, LookupResult& result);

// Applies a registrar's reply on top of the registry's: non-empty values replace, new status
// values are added, name servers are replaced when the registrar lists any. The status stays.
void mergeReferralFields(const QString& reply, LookupResult& result);

} // namespace kelvarn
