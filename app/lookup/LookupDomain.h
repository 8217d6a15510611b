#pragma once

#include "lookup/LookupResult.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// Looks up the registration of one name as typed or stored: the suffix's WHOIS server first,
// the registrar referral for com, net and cc registrations, RDAP when WHOIS fails, refuses or
// has no server. Every failure ends inside the result; this never raises.
QCoro::Task<LookupResult> lookupDomain(QString domain);

} // namespace kelvarn
