#pragma once

#include "lookup/LookupResult.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

namespace kelvarn {

// Deletion-time mode of the query list: asks the backend when each name drops and turns the
// answer into one LookupResult per distinct normalised name. Never throws. A name missing from
// a good answer reads "未找到"; a request that failed fails every name of it (success false,
// "查询失败" with the reason as error), so the runner retries it like any failed lookup.
QCoro::Task<QHash<QString, LookupResult>> lookupDeletionTimes(QStringList domains);

// The result of a name whose deletion time could not be had.
LookupResult failedDeletionTime(const QString& name, const QString& error);

} // namespace kelvarn
