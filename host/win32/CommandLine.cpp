/*
 * Turns the process's UTF-16 command line into UTF-8 arguments and packs them, after the program
 * name, into an argv that Utf8Argv owns.
 */
#include "CommandLine.h"

#include <windows.h>

#include <shellapi.h>

namespace kelvarn::win32 {

std::string toUtf8(std::wstring_view text) {
    if (text.empty())
        return {};
    const auto length = static_cast<int>(text.size());
    // The first call has no buffer and only measures. WC_ERR_INVALID_CHARS makes a lone surrogate
    // fail it, so that argument turns empty; e.g. one CJK character, one UTF-16 unit, needs 3
    // bytes.
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length,
                                          nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, utf8.data(), bytes,
                            nullptr, nullptr) != bytes)
        return {};
    return utf8;
}

std::vector<std::string> argumentsOf(const wchar_t* commandLine) {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(commandLine, &count);
    if (split == nullptr)
        return {};
    std::vector<std::string> arguments;
    // Index 0, the program path, is skipped. LocalFree releases the single block that
    // CommandLineToArgvW allocated.
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(split[i]));
    LocalFree(split);
    return arguments;
}

std::vector<std::string> commandLineArguments() {
    return argumentsOf(GetCommandLineW());
}

Utf8Argv::Utf8Argv(std::string program, std::vector<std::string> arguments) {
    texts_.reserve(arguments.size() + 1);
    texts_.push_back(std::move(program));
    for (std::string& argument : arguments)
        texts_.push_back(std::move(argument));
    // Pointers are taken only once texts_ holds all its entries, since growing it could move the
    // strings' characters.
    for (std::string& text : texts_)
        pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(texts_.size());
}

} // namespace kelvarn::win32
