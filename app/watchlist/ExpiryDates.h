#pragma once

#include <QDateTime>
#include <QString>

namespace kelvarn {

// The local dates that expiry is judged by, as yyyy-MM-dd texts: today, and the day 30 × 24 hours
// from now. An expiry on or before today has passed; one after today up to in30 is near.
struct ExpiryDates {
    QString today;
    QString in30;

    static ExpiryDates at(const QDateTime& localNow);
};

} // namespace kelvarn
