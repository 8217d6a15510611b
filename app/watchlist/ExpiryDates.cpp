/*
 * Formats the local now, and now plus 30 days of seconds, as yyyy-MM-dd texts.
 */
#include "watchlist/ExpiryDates.h"

namespace kelvarn {

ExpiryDates ExpiryDates::at(const QDateTime& localNow) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {localNow.toString(format), localNow.addSecs(30 * 24 * 3600).toString(format)};
}

} // namespace kelvarn
