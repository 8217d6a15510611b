#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

class WorkspaceDatabase;

// What signing in does to the claimed workspace before the shell opens: records the user in
// "user_uid" and forgets the generator's last batch ("history_dicts_cache", history_prefixes),
// in one transaction.
QCoro::Task<void> beginWorkspaceSession(const WorkspaceDatabase& workspace, QString uid);

} // namespace kelvarn
