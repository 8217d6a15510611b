/*
 * Runs a test's child process with its standard input on one pipe and its output and errors on
 * another. The test writes lines to it, reads lines or all of its output, and waits for or kills
 * it. The destructor closes the input first, so a child reading it sees the end and can exit, and
 * kills one that has not ended within ten seconds.
 */
#include "ChildProcess.h"

namespace kelvarn::win32::test {

namespace {

void closeIfOpen(HANDLE& handle) {
    if (handle != nullptr)
        CloseHandle(handle);
    handle = nullptr;
}

} // namespace

std::wstring besideThisProgram(std::wstring_view name) {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    path.resize(length);
    // Cuts after the last separator: a path ending in \bin\tests.exe keeps \bin\, and with no
    // separator npos + 1 is 0, leaving only name.
    path.resize(path.find_last_of(L"\\/") + 1);
    return path.append(name);
}

// The rules of CommandLineToArgvW: backslashes are plain except before a quote, where each pair
// stands for one backslash and an odd one escapes the quote.
std::wstring quotedArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // e.g. a\"b becomes a\\\"b: the backslash before the quote is doubled and one more escapes
        // the quote. Trailing backslashes are doubled below because the closing quote follows
        // them.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

ChildProcess::ChildProcess(const std::wstring& program,
                           const std::vector<std::wstring>& arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &input_, &inherited, 0) ||
        !CreatePipe(&output_, &childOutput, &inherited, 0))
        return;
    // The parent's ends must not be inherited: a child holding the write end of its own input
    // would never see that input end.
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

    std::wstring commandLine = quotedArgument(program);
    for (const std::wstring& argument : arguments)
        commandLine += L" " + quotedArgument(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = childOutput;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &info)) {
        process_ = info.hProcess;
        CloseHandle(info.hThread);
    }
    // The parent drops the child's ends, so readAll meets the end of output once the child exits.
    // If the start failed, started() stays false.
    CloseHandle(childInput);
    CloseHandle(childOutput);
}

ChildProcess::~ChildProcess() {
    closeIfOpen(input_);
    if (process_ != nullptr && WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
        kill();
    closeIfOpen(output_);
    closeIfOpen(process_);
}

std::string ChildProcess::readLine() {
    std::string line;
    char c = 0;
    DWORD read = 0;
    // Reads one byte at a time so nothing past the line is taken from the pipe. An empty output
    // line reads the same as the end.
    while (ReadFile(output_, &c, 1, &read, nullptr) && read == 1 && c != '\n')
        line.push_back(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string ChildProcess::readAll() {
    std::string all;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(output_, buffer, sizeof buffer, &read, nullptr) && read > 0)
        all.append(buffer, read);
    return all;
}

void ChildProcess::writeLine(std::string_view line) {
    const std::string text = std::string(line) + "\n";
    DWORD written = 0;
    WriteFile(input_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void ChildProcess::kill() {
    // Waits after terminating, so exit code 9 is in place for wait.
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, INFINITE);
}

DWORD ChildProcess::wait() {
    WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

} // namespace kelvarn::win32::test
