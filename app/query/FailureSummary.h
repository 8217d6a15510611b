#pragma once

#include <QString>

namespace kelvarn {

struct LookupResult;

// The one-line reason shown in a row's status text while its lookup is retried: the RDAP line
// when there is one (with a note when WHOIS failed too), else the WHOIS line, else the first line
// of the error or reply; at most 60 characters and an ellipsis.
QString failureSummary(const LookupResult& result);

} // namespace kelvarn
