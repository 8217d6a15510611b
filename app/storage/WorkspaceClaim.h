#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// The process holds at most one workspace for work. claimWorkspace first gives up the one held,
// then locks the chosen one and records it as opened; false when another handle holds it.
QCoro::Task<bool> claimWorkspace(QString uid, QString id);
void releaseCurrentWorkspaceLock();

} // namespace kelvarn
