#pragma once

#include "separation/SeparationRequest.h"

#include <QStringList>

namespace kelvarn {

// The names of the request that meet every condition, lower-cased, trimmed and without
// duplicates, in input order. Pure and self-contained, so it runs on a worker thread on a copy of
// the request; the known suffixes are those of the built-in WHOIS table, not the user's.
QStringList separateDomains(const SeparationRequest& request);

} // namespace kelvarn
