#pragma once

#include "lookup/LookupResult.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// Looks up a normalised domain at the RDAP base of result.suffix (RFC 7480, RFC 9083) and fills
// result from the answer. previousError is what went wrong before (the WHOIS part); it stays in
// the error text unless the RDAP request itself fails, in which case both are kept, one per
// line. Never raises. A body over 1 MiB counts as a failed request.
QCoro::Task<LookupResult> rdapLookup(QString domain, LookupResult result,
                                     QString previousError = {});

} // namespace kelvarn
