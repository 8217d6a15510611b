/*
 * Tests the workspace lock file. lockWorkspaceFile creates the file with the given content and
 * returns a handle, or nothing while another handle holds it, and releaseWorkspaceFile removes the
 * file. Each test gets a fresh folder with a non-ASCII name, so wide paths are exercised. The
 * cross-process cases run this same test program as a child with --hold-lock, read its "locked" or
 * "refused" line, and drive it through stdin.
 */
#include "win32/WorkspaceFileLock.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

using namespace kelvarn::win32;
using namespace kelvarn::win32::test;

namespace {

// A workspace folder with a Chinese name in the temporary folder, removed afterwards.
class WorkspaceFolder : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id in the name keeps concurrent runs apart.
        folder_ = std::wstring(temp) + L"工作空间-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        path_ = folder_ + L"\\.workspace_lock";
    }
    // RemoveDirectoryW removes only an empty folder, so the lock file is deleted first.
    void TearDown() override {
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    bool fileExists() const { return GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES; }
    // Starts test_win32.exe, which must sit beside this program, in its --hold-lock role on this
    // test's path.
    ChildProcess holder() {
        return ChildProcess(besideThisProgram(L"test_win32.exe"), {L"--hold-lock", path_});
    }

    std::wstring folder_;
    std::wstring path_;
};

// Reads up to 64 bytes from the start of the file through the lock's own handle, because other
// handles are refused. The handle arrives as an integer and is converted back to a HANDLE.
std::string contentThrough(std::intptr_t handle) {
    auto* file = reinterpret_cast<HANDLE>(handle);
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[64];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    return std::string(buffer, read);
}

TEST_F(WorkspaceFolder, HoldsTheFileWithItsContentAndRefusesASecondHandle) {
    const auto held = lockWorkspaceFile(path_.c_str(), "pid:42\n");
    ASSERT_TRUE(held);
    EXPECT_EQ(contentThrough(*held), "pid:42\n");
    // Locks belong to handles: this same process is refused too, so the workspace it works in
    // cannot be deleted from under it.
    EXPECT_FALSE(lockWorkspaceFile(path_.c_str(), "pid:43\n"));

    // After release the file is gone, and a new lock on the same path succeeds.
    releaseWorkspaceFile(path_.c_str(), *held);
    EXPECT_FALSE(fileExists());
    const auto again = lockWorkspaceFile(path_.c_str(), "pid:44\n");
    ASSERT_TRUE(again);
    releaseWorkspaceFile(path_.c_str(), *again);
}

TEST_F(WorkspaceFolder, ASecondProcessIsRefusedWhileTheFirstHoldsAndSucceedsAfterRelease) {
    ChildProcess first = holder();
    ASSERT_TRUE(first.started());
    ASSERT_EQ(first.readLine(), "locked");

    // While the child holds the lock, both this process and a second child are refused.
    EXPECT_FALSE(lockWorkspaceFile(path_.c_str(), "pid:second\n"));
    ChildProcess second = holder();
    EXPECT_EQ(second.readLine(), "refused");

    first.writeLine("release");
    EXPECT_EQ(first.readLine(), "released");
    // The child exits with 0 once it has released the lock.
    EXPECT_EQ(first.wait(), 0u);
    const auto taken = lockWorkspaceFile(path_.c_str(), "pid:second\n");
    ASSERT_TRUE(taken);
    releaseWorkspaceFile(path_.c_str(), *taken);
}

TEST_F(WorkspaceFolder, AHolderThatCrashesLeavesTheFileButNoLock) {
    ChildProcess first = holder();
    ASSERT_TRUE(first.started());
    ASSERT_EQ(first.readLine(), "locked");
    // kill ends the child without a release, as a crash would. The file stays, but the lock ends
    // with the process, so a new lock succeeds and replaces the old content.
    first.kill();

    EXPECT_TRUE(fileExists());
    const auto taken = lockWorkspaceFile(path_.c_str(), "pid:after\n");
    ASSERT_TRUE(taken);
    EXPECT_EQ(contentThrough(*taken), "pid:after\n");
    releaseWorkspaceFile(path_.c_str(), *taken);
}

} // namespace
