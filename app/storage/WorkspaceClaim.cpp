/*
 * Keeps the single workspace lock the process holds in a static slot. Claiming releases the held
 * lock first, so a failed claim leaves the process holding none.
 */
#include "storage/WorkspaceClaim.h"

#include "storage/StoragePaths.h"
#include "storage/WorkspaceLock.h"
#include "storage/WorkspaceRegistry.h"

namespace kelvarn {

namespace {
std::shared_ptr<WorkspaceLock>& currentLock() {
    static std::shared_ptr<WorkspaceLock> lock;
    return lock;
}
} // namespace

void releaseCurrentWorkspaceLock() {
    // exchange empties the slot before releasing, so a second call does nothing.
    if (auto lock = std::exchange(currentLock(), nullptr))
        releaseWorkspaceLock(*lock);
}

QCoro::Task<bool> claimWorkspace(QString uid, QString id) {
    releaseCurrentWorkspaceLock();
    const QString folder = StoragePaths::workspaceFolder(uid, id);
    auto lock = co_await tryLockWorkspaceDir(folder);
    if (!lock)
        co_return false;
    currentLock() = std::move(lock);
    co_await touchWorkspace(uid, id);
    co_return true;
}

} // namespace kelvarn
