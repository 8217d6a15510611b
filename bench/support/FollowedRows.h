#pragma once

#include "watchlist/WatchRow.h"

#include <QDate>
#include <QList>

namespace kelvarn::bench {

// count registered names to follow, over four suffixes, with random names and expiry dates drawn
// evenly from firstExpiry to firstExpiry + expirySpanDays; each was registered yearsHeld years
// before it expires. The same arguments give the same rows.
QList<WatchInsertRow> followedRows(int count, QDate firstExpiry, int expirySpanDays, int yearsHeld);

} // namespace kelvarn::bench
