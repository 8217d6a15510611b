#include "storage/WorkspaceLock.h"

#include "storage/FileSystemError.h"
#include "storage/StoragePaths.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#ifdef Q_OS_WIN
#include "win32/WorkspaceFileLock.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvarn {

namespace {

QByteArray pidLine() {
    return "pid:" + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
}

#ifdef Q_OS_WIN

qintptr lockFile(const QString& path) {
    const QByteArray line = pidLine();
    return win32::lockWorkspaceFile(
               reinterpret_cast<const wchar_t*>(path.utf16()),
               std::string_view(line.constData(), static_cast<size_t>(line.size())))
        .value_or(-1);
}

void releaseLockFile(const QString& path, qintptr handle) {
    win32::releaseWorkspaceFile(reinterpret_cast<const wchar_t*>(path.utf16()), handle);
}

#else

// flock, not fcntl: its lock belongs to the open file, so a second open in this same process is
// refused too (the workspace this process works in cannot be deleted from under it).
qintptr lockFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat named {};
    const QByteArray line = pidLine();
    // A holder deletes the file before it unlocks; if the name no longer leads to the file we
    // locked, we locked a deleted file and hold nothing.
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                    ::stat(native.constData(), &named) == 0 && held.st_ino == named.st_ino &&
                    held.st_dev == named.st_dev && ::ftruncate(fd, 0) == 0 &&
                    ::write(fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The only release on POSIX systems, and its order is the whole point: the name goes while the
// lock is still held. A process that opened the file just before the unlink gets the lock only
// after it, and then finds that the name no longer leads to its file (lockFile above). Were the
// lock dropped first, that process could lock the file, pass the name check and work on, while
// the unlink that follows lets a third process create a fresh lock file and lock it too.
void releaseLockFile(const QString& path, qintptr handle) {
    const int fd = static_cast<int>(handle);
    ::unlink(QFile::encodeName(path).constData());
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

#endif

} // namespace

WorkspaceLock::~WorkspaceLock() {
    release();
}

void WorkspaceLock::release() {
    if (released_)
        return;
    released_ = true;
    releaseLockFile(path_, handle_);
}

void releaseWorkspaceLock(WorkspaceLock& lock) {
    lock.release();
}

QCoro::Task<std::shared_ptr<WorkspaceLock>> tryLockWorkspaceDir(QString folder) {
    struct Attempt {
        bool folderReady = false;
        std::shared_ptr<WorkspaceLock> lock;
    };
    auto lockInFolder = [folder] {
        Attempt attempt;
        attempt.folderReady = QDir().mkpath(folder);
        if (!attempt.folderReady)
            return attempt;
        const QString path = StoragePaths::lockFileIn(folder);
        const qintptr handle = lockFile(path);
        if (handle >= 0)
            attempt.lock = std::make_shared<WorkspaceLock>(path, handle);
        return attempt;
    };
    const Attempt attempt = co_await QtConcurrent::run(std::move(lockInFolder));
    // Without its folder the workspace is not held by anyone: saying so would send the user off
    // to look for another process.
    if (!attempt.folderReady)
        throw FileSystemError::cannotCreate(folder);
    co_return attempt.lock;
}

} // namespace kelvarn
