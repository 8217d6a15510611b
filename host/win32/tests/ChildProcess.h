#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelvarn::win32::test {

// The full path of a program in the folder of this test program.
std::wstring besideThisProgram(std::wstring_view name);

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring quotedArgument(std::wstring_view argument);

// A child process with its standard input and output on pipes.
class ChildProcess {
public:
    ChildProcess(const std::wstring& program, const std::vector<std::wstring>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    // One line of output without its line feed; empty at the end of the output.
    std::string readLine();
    // All output up to its end.
    std::string readAll();
    void writeLine(std::string_view line);
    // Ends the child as a crash would, without any of its own clean-up.
    void kill();
    // Waits for the end; the exit code.
    DWORD wait();

private:
    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
};

} // namespace kelvarn::win32::test
