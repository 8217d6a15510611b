#pragma once

#include "watchlist/ExpiryDates.h"
#include "watchlist/WatchFilter.h"

#include <QString>
#include <QVariantList>

namespace kelvarn {

// A WHERE condition with its arguments, bound in order: texts, and numbers for length bounds
// (SQLite orders every number before every text, so a bound written as text would never match).
struct WatchCondition {
    QString sql;
    QVariantList arguments;
};

// The condition of a watch-list query. Expiry is judged by the same local dates as the counters,
// so the filter and the summary always agree.
WatchCondition watchCondition(const WatchFilter& filter, const ExpiryDates& dates);

// "ORDER BY <column> ASC|DESC" for one of follow_domains' columns, "ORDER BY id DESC" for none;
// throws InvalidSortColumn for any other text.
QString watchOrderClause(const QString& column, bool ascending);

} // namespace kelvarn
