// The tests, and one helper role of this same program: "--hold-lock PATH" takes the workspace
// lock in a process of its own, says "locked" or "refused", then waits for "release" on its input
// (or is killed, as a crash would end it).
#include "win32/CommandLine.h"
#include "win32/WorkspaceFileLock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::wstring toWide(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(length));
    return wide;
}

int holdLock(const std::wstring& path) {
    const auto handle = kelvarn::win32::lockWorkspaceFile(path.c_str(), "pid:child\n");
    std::cout << (handle ? "locked" : "refused") << std::endl;
    std::string command;
    if (handle && std::getline(std::cin, command) && command.rfind("release", 0) == 0) {
        kelvarn::win32::releaseWorkspaceFile(path.c_str(), *handle);
        std::cout << "released" << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = kelvarn::win32::commandLineArguments();
    if (arguments.size() == 2 && arguments[0] == "--hold-lock")
        return holdLock(toWide(arguments[1]));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
