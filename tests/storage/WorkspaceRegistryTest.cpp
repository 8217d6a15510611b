/*
 * Tests the per-user workspace registry against a temporary app data folder: creating, listing,
 * touching, renaming and deleting workspaces, checking ids and user ids, moving legacy database
 * files into the first workspace, the skip-picker flag, and workspace locks held in this process
 * or in another one. The fixture's TearDown releases any workspace lock this process still holds,
 * so a claim made in one test cannot block the next. HolderProcess starts the command-line tool to
 * hold a lock from a separate process, and setImmutable makes a file undeletable so that a
 * deletion can be made to fail partway through.
 */
#include "storage/WorkspaceRegistry.h"
#include "storage/AppDataDir.h"
#include "storage/ArgumentError.h"
#include "storage/FileSystemError.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceLock.h"
#include "support/AwaitTask.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace kelvarn;

namespace {

const QString uid = QStringLiteral("1001");

struct RegistryTest : testing::Test {
    QTemporaryDir dir;
    void SetUp() override { setAppDataDirOverride(dir.path()); }
    void TearDown() override {
        releaseCurrentWorkspaceLock();
        setAppDataDirOverride({});
    }

    // Creates the parent folders first, so legacy and workspace paths can be written before the
    // registry has made them.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any expected content.
    QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A second process holding a workspace: kelvarn-cli claims it and keeps it for a minute.
struct HolderProcess {
    QProcess process;
    bool start(const QString& dataDir, const QString& id) {
        process.start(QStringLiteral(KELVARN_BINARY_DIR "/cli/kelvarn-cli"),
                      {QStringLiteral("--data-dir"), dataDir, QStringLiteral("workspace"),
                       QStringLiteral("claim"), QStringLiteral("--uid"), uid,
                       QStringLiteral("--id"), id, QStringLiteral("--hold"), QStringLiteral("60")});
        // The tool's first output line must be "true", meaning the claim succeeded before the test
        // goes on.
        return process.waitForReadyRead(10000) && process.readLine().trimmed() == "true";
    }
    // SIGKILL gives the holder no chance to release its lock, as if it had crashed.
    void kill() {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(10000);
    }
    ~HolderProcess() {
        if (process.state() != QProcess::NotRunning)
            kill();
    }
};

// Names are trimmed, and a blank name takes the default "工作空间 date time" name from createdAt. The
// list is newest first until touchWorkspace moves the first workspace to the front.
TEST_F(RegistryTest, NewWorkspacesComeFirstWithTheirDefaultName) {
    const Workspace first = awaitTask(createWorkspace(uid, QStringLiteral("  甲  ")));
    const Workspace second = awaitTask(createWorkspace(uid, QStringLiteral("   ")));
    EXPECT_EQ(first.name, QStringLiteral("甲"));
    EXPECT_EQ(second.name, defaultWorkspaceName(second.createdAt));
    EXPECT_EQ(second.lastOpenedAt, second.createdAt);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^工作空间 \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"))
                    .match(second.name)
                    .hasMatch());
    EXPECT_TRUE(QDir(StoragePaths::workspaceFolder(uid, first.id)).exists());

    auto listed = awaitTask(listWorkspaces(uid));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], second);
    awaitTask(touchWorkspace(uid, first.id));
    listed = awaitTask(listWorkspaces(uid));
    EXPECT_EQ(listed[0].id, first.id);
}

// Ids must be lowercase version-4 UUIDs: the uppercase id and the one whose third group starts
// with 1 are refused, like user ids holding separators, "..", a colon or a newline.
TEST_F(RegistryTest, IdsAreVersionFourUuidsAndForeignIdsAreRefused) {
    for (int i = 0; i < 50; ++i)
        EXPECT_NO_THROW(StoragePaths::checkWorkspaceId(newWorkspaceId()));
    EXPECT_NE(newWorkspaceId(), newWorkspaceId());
    for (const char* badUid : {"", "a/b", "a\\b", "..", "x..y", "c:", "a\nb"})
        EXPECT_THROW(StoragePaths::userFolder(QString::fromUtf8(badUid)), ArgumentError) << badUid;
    for (const char* badId : {"", "../ws", "0F8E4C1A-2B3D-4E5F-8A9B-0C1D2E3F4A5B",
                              "0f8e4c1a-2b3d-1e5f-8a9b-0c1d2e3f4a5b"})
        EXPECT_THROW(awaitTask(deleteWorkspace(uid, QString::fromUtf8(badId))), ArgumentError)
            << badId;
}

// Both renames are started before either is awaited; the result is "second" whatever the await
// order, and a listing started meanwhile still sees one workspace.
TEST_F(RegistryTest, RenamesRequestedTogetherApplyInOrderAndBlankNamesAreRefused) {
    const Workspace workspace = awaitTask(createWorkspace(uid, QStringLiteral("a")));
    auto first = retitleWorkspace(uid, workspace.id, QStringLiteral("first"));
    auto second = retitleWorkspace(uid, workspace.id, QStringLiteral("second"));
    auto listWhileWriting = listWorkspaces(uid);
    awaitTask(std::move(second));
    awaitTask(std::move(first));
    EXPECT_EQ(awaitTask(std::move(listWhileWriting)).size(), 1);
    EXPECT_EQ(awaitTask(listWorkspaces(uid)).at(0).name, QStringLiteral("second"));

    try {
        awaitTask(retitleWorkspace(uid, workspace.id, QStringLiteral(" \t")));
        FAIL() << "expected an ArgumentError";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("工作空间名称不能为空"));
    }
    EXPECT_EQ(awaitTask(listWorkspaces(uid)).at(0).name, QStringLiteral("second"));
}

// Only the first workspace takes a legacy file, and the per-user file wins over the single one,
// which stays in place.
TEST_F(RegistryTest, LegacyFileMovesOnlyIntoTheFirstWorkspacePreferringThePerUserOne) {
    writeFile(StoragePaths::legacyUserDatabaseFile(uid), "per-user");
    writeFile(StoragePaths::legacyDatabaseFile(), "single");
    const Workspace first = awaitTask(createWorkspace(uid, {}));
    EXPECT_EQ(readFile(StoragePaths::workspaceDatabaseFile(uid, first.id)), "per-user");
    EXPECT_FALSE(QFile::exists(StoragePaths::legacyUserDatabaseFile(uid)));

    const Workspace second = awaitTask(createWorkspace(uid, {}));
    EXPECT_FALSE(QFile::exists(StoragePaths::workspaceDatabaseFile(uid, second.id)));
    EXPECT_TRUE(QFile::exists(StoragePaths::legacyDatabaseFile()));
}

// A log left by a program that stopped without closing the file holds committed rows.
TEST_F(RegistryTest, SingleLegacyFileMovesWithItsLogWhenNoPerUserFileExists) {
    const QString legacy = StoragePaths::legacyDatabaseFile();
    writeFile(legacy, "single");
    writeFile(legacy + QStringLiteral("-wal"), "log");
    const Workspace first = awaitTask(createWorkspace(uid, {}));
    const QString moved = StoragePaths::workspaceDatabaseFile(uid, first.id);
    EXPECT_EQ(readFile(moved), "single");
    EXPECT_EQ(readFile(moved + QStringLiteral("-wal")), "log");
    EXPECT_FALSE(QFile::exists(legacy + QStringLiteral("-wal")));
}

// A folder that cannot be made is an error of its own: no workspace is listed without one, and
// nobody is told that another process holds the workspace.
TEST_F(RegistryTest, AFolderThatCannotBeMadeFailsCreationClaimAndDeletion) {
    writeFile(StoragePaths::userFolder(uid), "a file where the user's folder belongs");
    EXPECT_THROW(awaitTask(createWorkspace(uid, {})), FileSystemError);
    EXPECT_TRUE(awaitTask(listWorkspaces(uid)).isEmpty());
    const QString id = newWorkspaceId();
    EXPECT_THROW(awaitTask(claimWorkspace(uid, id)), FileSystemError);
    EXPECT_THROW(awaitTask(deleteWorkspace(uid, id)), FileSystemError);
}

// Marks a file immutable, which not even root may delete; false where the file system or the
// process's rights do not allow it.
bool setImmutable(const QString& path, bool immutable) {
    // Opening read-only is enough to read and change the inode flags; the descriptor is closed
    // whether or not the ioctl calls succeed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Deletion removes what it can, such as whois.sqlite, then reports the undeletable file by native
// path, and still frees the lock, so a later claim succeeds.
TEST_F(RegistryTest, DataThatCannotBeRemovedFailsTheDeletionAndFreesTheLock) {
    const Workspace workspace = awaitTask(createWorkspace(uid, {}));
    const QString folder = StoragePaths::workspaceFolder(uid, workspace.id);
    const QString data = QDir(folder).filePath(QStringLiteral("whois.sqlite"));
    const QString stuck = QDir(folder).filePath(QStringLiteral("stuck.bin"));
    writeFile(data, "rows");
    writeFile(stuck, "kept by the file system");
    if (!setImmutable(stuck, true))
        GTEST_SKIP() << "this file system cannot make a file undeletable";

    try {
        awaitTask(deleteWorkspace(uid, workspace.id));
        ADD_FAILURE() << "expected a FileSystemError";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("无法删除: ") + QDir::toNativeSeparators(stuck));
    }
    // The flag is cleared so that the temporary folder can be removed afterwards.
    setImmutable(stuck, false);
    EXPECT_FALSE(QFile::exists(data));
    EXPECT_FALSE(QFile::exists(StoragePaths::lockFileIn(folder)));
    EXPECT_TRUE(awaitTask(claimWorkspace(uid, workspace.id)));
}

// Names that are not valid UTF-8 are left out of Qt's directory listings; such a file must not
// survive the deletion of its workspace unnoticed.
TEST_F(RegistryTest, DeletionRemovesFilesWhoseNamesAreNotUtf8) {
    const Workspace workspace = awaitTask(createWorkspace(uid, {}));
    const QString folder = StoragePaths::workspaceFolder(uid, workspace.id);
    const QByteArray oddName = QFile::encodeName(folder) + "/\xff\xfe.bin";
    const int fd = ::open(oddName.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    EXPECT_TRUE(awaitTask(deleteWorkspace(uid, workspace.id)));
    // The name is checked with access() on raw bytes, since Qt's listings would not show this
    // file.
    EXPECT_NE(::access(oddName.constData(), F_OK), 0);
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(RegistryTest, SkipPickerReadsTrueOnlyForOne) {
    EXPECT_FALSE(awaitTask(getSkipWorkspacePicker(uid)));
    awaitTask(setSkipWorkspacePicker(uid, true));
    EXPECT_TRUE(awaitTask(getSkipWorkspacePicker(uid)));
    awaitTask(setSkipWorkspacePicker(uid, false));
    EXPECT_FALSE(awaitTask(getSkipWorkspacePicker(uid)));
}

// While this process holds the claim, a second lock attempt in the same process gets null and
// deletion returns false; once released, the lock file is gone and the deletion succeeds.
TEST_F(RegistryTest, HeldWorkspaceCannotBeClaimedTwiceOrDeleted) {
    const Workspace workspace = awaitTask(createWorkspace(uid, {}));
    const QString folder = StoragePaths::workspaceFolder(uid, workspace.id);
    ASSERT_TRUE(awaitTask(claimWorkspace(uid, workspace.id)));
    EXPECT_EQ(awaitTask(tryLockWorkspaceDir(folder)), nullptr); // a second handle in this process
    EXPECT_FALSE(awaitTask(deleteWorkspace(uid, workspace.id)));
    EXPECT_EQ(awaitTask(listWorkspaces(uid)).size(), 1);

    releaseCurrentWorkspaceLock();
    EXPECT_FALSE(QFile::exists(StoragePaths::lockFileIn(folder)));
    EXPECT_TRUE(awaitTask(deleteWorkspace(uid, workspace.id)));
    EXPECT_TRUE(awaitTask(listWorkspaces(uid)).isEmpty());
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(RegistryTest, LockHeldByAnotherProcessIsFreedWhenThatProcessIsKilled) {
    const Workspace workspace = awaitTask(createWorkspace(uid, {}));
    HolderProcess holder;
    ASSERT_TRUE(holder.start(dir.path(), workspace.id));
    const QString lockFile =
        StoragePaths::lockFileIn(StoragePaths::workspaceFolder(uid, workspace.id));
    // The holder writes "pid:", its process id and a newline into the lock file.
    EXPECT_EQ(readFile(lockFile), "pid:" + QByteArray::number(holder.process.processId()) + '\n');

    EXPECT_FALSE(awaitTask(claimWorkspace(uid, workspace.id)));
    EXPECT_FALSE(awaitTask(deleteWorkspace(uid, workspace.id)));

    holder.kill();
    // The lock file stays after the kill, yet the claim succeeds, so whether a workspace is held
    // depends on the living process, not on the file existing.
    EXPECT_TRUE(QFile::exists(lockFile)); // left behind, and harmless
    EXPECT_TRUE(awaitTask(claimWorkspace(uid, workspace.id)));
}

} // namespace
