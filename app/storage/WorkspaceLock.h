#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kelvarn {

// An exclusive operating-system lock on the lock file of one workspace folder, held through the
// open handle. The system drops it when the process ends in any way, so a crash never leaves a
// workspace blocked; the file left behind is harmless.
class WorkspaceLock {
public:
    WorkspaceLock(QString path, qintptr handle)
        : path_(std::move(path))
        , handle_(handle) {}
    ~WorkspaceLock(); // releases
    WorkspaceLock(const WorkspaceLock&) = delete;
    WorkspaceLock& operator=(const WorkspaceLock&) = delete;

    const QString& path() const { return path_; }
    bool isReleased() const { return released_; }
    // Gives up the lock and removes the lock file, in the one order each platform makes safe;
    // a second call does nothing. Errors are ignored.
    void release();

private:
    QString path_;
    qintptr handle_;
    bool released_ = false;
};

// Creates folder if needed and locks its lock file; none when another handle (in this or any
// other process) holds it. Throws FileSystemError when the folder cannot be made. The file work
// runs off the UI thread.
QCoro::Task<std::shared_ptr<WorkspaceLock>> tryLockWorkspaceDir(QString folder);
void releaseWorkspaceLock(WorkspaceLock& lock);

} // namespace kelvarn
