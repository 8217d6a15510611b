/*
 * Copies a lookup result's texts into the eight stored fields, in their member order.
 */
#include "watchlist/WatchRow.h"

#include "lookup/LookupResult.h"

namespace kelvarn {

WatchFields WatchFields::fromLookup(const LookupResult& result) {
    return {result.statusText, result.createdDate, result.expiryDate,  result.registrar,
            result.registrant, result.email,       result.nameServers, result.domainStatus};
}

} // namespace kelvarn
