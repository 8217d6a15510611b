#pragma once

#include "lookup/LookupResult.h"

namespace kelvarn {

// Whether a lookup was turned away for asking too fast: a rate-limited result, or a failed one
// whose reply or error says the registry refuses this address for now (texts the reply reader
// does not know as rate limits, such as a ban notice).
bool isRegistryRefusal(const LookupResult& result);

} // namespace kelvarn
