#include "WorkspaceFileLock.h"

#include <windows.h>

namespace kelvarn::win32 {

std::optional<std::intptr_t> lockWorkspaceFile(const wchar_t* path, std::string_view content) {
    // No FILE_SHARE_DELETE: while any process has the file open, nobody can delete it, so a
    // release never removes the file another process is locking.
    HANDLE file =
        CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    OVERLAPPED whole{};
    DWORD written = 0;
    const bool ok =
        LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole) &&
        SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        SetEndOfFile(file) &&
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
        written == content.size() && FlushFileBuffers(file);
    if (!ok) {
        CloseHandle(file);
        return std::nullopt;
    }
    return reinterpret_cast<std::intptr_t>(file);
}

// The order is forced: a file that a handle still has open cannot be deleted, so the lock and the
// handle go first. The delete then fails, harmlessly, when another process has opened the file
// meanwhile: the file now serves that process's lock.
void releaseWorkspaceFile(const wchar_t* path, std::intptr_t handle) {
    auto* file = reinterpret_cast<HANDLE>(handle);
    OVERLAPPED whole{};
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
    DeleteFileW(path);
}

} // namespace kelvarn::win32
