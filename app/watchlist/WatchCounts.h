#pragma once

#include <QtGlobal>

namespace kelvarn {

// The summary cards' counters.
struct WatchCounts {
    qint64 total = 0;
    qint64 expireCount = 0;    // expiry on or before today
    qint64 expirePreCount = 0; // expiry after today, within 30 days
};

// The home shell's reminder: the same two judgements as the cards.
struct ReminderCounts {
    qint64 expired = 0;
    qint64 expiring = 0;
};

} // namespace kelvarn
