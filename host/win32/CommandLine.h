#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvarn::win32 {

// The arguments this process was started with, after the program path, each as UTF-8. Windows
// hands a program its command line as UTF-16; the C runtime's narrow argv squeezes it through the
// ANSI code page and loses every character outside it, Chinese names among them.
std::vector<std::string> commandLineArguments();

// The same for a given command line, split by the system's rules.
std::vector<std::string> argumentsOf(const wchar_t* commandLine);

// text as UTF-8; empty when it is not valid UTF-16 (a lone surrogate), so that no argument
// reaches the program half converted.
std::string toUtf8(std::wstring_view text);

// A narrow argc/argv for code that wants one (the toolkit's application object), owning its texts:
// the program name first, then the arguments, then a null entry. The count is a member because
// the toolkit keeps a reference to it and may lower it when it takes out its own options.
class Utf8Argv {
public:
    Utf8Argv(std::string program, std::vector<std::string> arguments);
    Utf8Argv(const Utf8Argv&) = delete;
    Utf8Argv& operator=(const Utf8Argv&) = delete;

    int& count() { return count_; }
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

} // namespace kelvarn::win32
