#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvarn::win32 {

// Opens the lock file at path (creating it), takes an exclusive lock on the whole of it without
// waiting and replaces its content with content. A lock held through any other handle, in this
// or another process, refuses it. Returns the open handle that holds the lock, or none.
std::optional<std::intptr_t> lockWorkspaceFile(const wchar_t* path, std::string_view content);

// Gives the lock up, closes the handle and deletes the file. Errors are ignored.
void releaseWorkspaceFile(const wchar_t* path, std::intptr_t handle);

} // namespace kelvarn::win32
