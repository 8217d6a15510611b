#include "win32/CommandLine.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kelvarn::win32::argumentsOf;
using kelvarn::win32::Utf8Argv;
using namespace kelvarn::win32::test;

namespace {

// The expected bytes, spelled as UTF-8 so that the checks are on bytes, not on the
// compiler's idea of the narrow character set.
std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

struct SplitCase {
    const wchar_t* commandLine;
    std::vector<std::string> expected;
};

TEST(CommandLine, ArgumentsAfterTheProgramAreUtf8) {
    const SplitCase cases[]{
        {L"kelvarn.exe", {}},
        {L"\"C:\\Program Files\\Kelvarn\\kelvarn.exe\" --data-dir \"D:\\数据 目录\"",
         {"--data-dir", utf8(u8"D:\\数据 目录")}},
        {L"kelvarn.exe 域名.中国 naïve", {utf8(u8"域名.中国"), utf8(u8"naïve")}},
        // A character outside the basic plane arrives as a surrogate pair.
        {L"kelvarn.exe \U0001F600", {"\xF0\x9F\x98\x80"}},
        // An empty argument keeps its place.
        {L"kelvarn.exe \"\" last", {"", "last"}},
        // A lone surrogate cannot be UTF-8: that argument becomes empty, the others stay.
        {L"kelvarn.exe before bad\xD800 after", {"before", "", "after"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(argumentsOf(c.commandLine), c.expected) << "command line index " << (&c - cases);
}

TEST(CommandLine, Utf8ArgvHoldsProgramThenArgumentsThenNull) {
    Utf8Argv argv("kelvarn.exe", {utf8(u8"域名"), ""});
    ASSERT_EQ(argv.count(), 3);
    EXPECT_STREQ(argv.values()[0], "kelvarn.exe");
    EXPECT_EQ(std::string(argv.values()[1]), utf8(u8"域名"));
    EXPECT_STREQ(argv.values()[2], "");
    EXPECT_EQ(argv.values()[3], nullptr);
}

// The whole way: a real process started with a UTF-16 command line, its output redirected into a
// pipe that its console set-up must leave alone.
TEST(CommandLine, ProgramStartedWithChineseArgumentsHandsOnTheirUtf8Bytes) {
    const std::vector<std::wstring> arguments{L"域名.中国", L"a \"quoted\" b", L"--data-dir",
                                              L"C:\\数据\\", L""};
    ChildProcess program(besideThisProgram(L"kelvarn.exe"), arguments);
    ASSERT_TRUE(program.started());
    std::vector<std::string> lines;
    for (size_t i = 0; i < arguments.size(); ++i)
        lines.push_back(program.readLine());
    EXPECT_EQ(program.readAll(), "");
    EXPECT_EQ(program.wait(), 0u);
    const std::vector<std::string> expected{utf8(u8"域名.中国"), "a \"quoted\" b", "--data-dir",
                                            utf8(u8"C:\\数据\\"), ""};
    EXPECT_EQ(lines, expected);
}

} // namespace
