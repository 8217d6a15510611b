#pragma once

#include "lookup/LookupResult.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

namespace kelvarn {

// Deletion-time mode of the query list: asks the backend when each name drops and turns the
// answer into one LookupResult per distinct normalised name. Never throws; a failed request
// reads as "未找到" for its names, so the runner does not retry it.
QCoro::Task<QHash<QString, LookupResult>> lookupDeletionTimes(QStringList domains);

} // namespace kelvarn
