/*
 * Checks the title-bar theme helpers against the user's real registry setting and against a table
 * of window messages and styles. A fixture saves the AppsUseLightTheme value under
 * HKEY_CURRENT_USER before each test, then restores or deletes it afterwards, so the tests that
 * write it leave the machine as they found it. appsUseLightTheme reads the value, darkTitleBarFor
 * turns it into an optional choice, and asksForTitleBarTheme decides from a message, its LPARAM
 * and the window style whether a theme is asked for.
 */
#include "win32/TitleBarTheme.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvarn::win32;

namespace {

// The per-user key and value that appsUseLightTheme reads; the fixture and the tests write them
// directly.
const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kValue[] = L"AppsUseLightTheme";

// The tests write the user's real setting; this puts back whatever was there.
class ThemeSetting : public testing::Test {
protected:
    // Reads the value in any type into a 1024-byte buffer. On success, size holds the bytes
    // actually stored, and the buffer is shrunk to that count so TearDown writes back exactly
    // those bytes.
    void SetUp() override {
        saved_.resize(1024);
        DWORD size = static_cast<DWORD>(saved_.size());
        hadValue_ = RegGetValueW(HKEY_CURRENT_USER, kPersonalize, kValue, RRF_RT_ANY, &savedType_,
                                 saved_.data(), &size) == ERROR_SUCCESS;
        saved_.resize(size);
    }
    // Writes the saved bytes back with their original type, or deletes the value if there was none
    // before.
    void TearDown() override {
        if (hadValue_)
            RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue, savedType_, saved_.data(),
                            static_cast<DWORD>(saved_.size()));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue);
    }

    // ASSERT_EQ inside a void helper ends only this helper on failure, not the test that called
    // it.
    static void write(DWORD value) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue, REG_DWORD, &value,
                                  sizeof value),
                  ERROR_SUCCESS);
    }
    // The result is ignored because the value may already be absent.
    static void remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue); }

private:
    bool hadValue_ = false;
    DWORD savedType_ = 0;
    std::vector<BYTE> saved_;
};

// Runs through 0, 1, a missing value and a string. 0 means no light theme and so gives a dark
// title bar, 1 gives a light one, and a missing value gives no choice at all.
TEST_F(ThemeSetting, ReadsTheUsersChoice) {
    write(0);
    EXPECT_EQ(appsUseLightTheme(), std::optional<DWORD>(0));
    EXPECT_EQ(darkTitleBarFor(appsUseLightTheme()), std::optional<bool>(true));

    write(1);
    EXPECT_EQ(appsUseLightTheme(), std::optional<DWORD>(1));
    EXPECT_EQ(darkTitleBarFor(appsUseLightTheme()), std::optional<bool>(false));

    remove();
    EXPECT_EQ(appsUseLightTheme(), std::nullopt);
    EXPECT_EQ(darkTitleBarFor(appsUseLightTheme()), std::nullopt);

    // A value of another type is no choice either.
    const wchar_t text[] = L"0";
    // sizeof text counts both wchar_t characters, including the terminator, which is the byte
    // count REG_SZ takes.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue, REG_SZ, text, sizeof text),
              ERROR_SUCCESS);
    EXPECT_EQ(appsUseLightTheme(), std::nullopt);
}

// Any value other than 0 counts as light, as 2 shows; only an unreadable value gives nullopt.
TEST(TitleBarTheme, OnlyAReadableZeroAsksForADarkTitleBar) {
    EXPECT_EQ(darkTitleBarFor(std::nullopt), std::nullopt);
    EXPECT_EQ(darkTitleBarFor(0), std::optional<bool>(true));
    EXPECT_EQ(darkTitleBarFor(1), std::optional<bool>(false));
    EXPECT_EQ(darkTitleBarFor(2), std::optional<bool>(false));
}

// Each row holds a message, the setting area passed as the LPARAM string pointer, the window style
// and whether a theme is asked for. By the table, WM_CREATE asks only for captioned windows that
// are not children, and WM_SETTINGCHANGE asks only with the ImmersiveColorSet area.
TEST(TitleBarTheme, FollowsCreationOfTitledTopLevelWindowsAndColourSettingChanges) {
    const LONG_PTR titled = WS_OVERLAPPEDWINDOW;
    struct Case {
        UINT message;
        const wchar_t* area;
        LONG_PTR style;
        bool asks;
    };
    const Case cases[]{
        {WM_CREATE, nullptr, titled, true},
        {WM_CREATE, nullptr, WS_POPUP | WS_CAPTION, true},
        {WM_CREATE, nullptr, WS_POPUP, false},
        {WM_CREATE, nullptr, WS_CHILD | WS_CAPTION, false},
        {WM_SETTINGCHANGE, L"ImmersiveColorSet", titled, true},
        {WM_SETTINGCHANGE, L"ImmersiveColorSet", WS_CHILD | WS_CAPTION, false},
        {WM_SETTINGCHANGE, L"Environment", titled, false},
        {WM_SETTINGCHANGE, nullptr, titled, false},
        {WM_DWMCOLORIZATIONCOLORCHANGED, nullptr, titled, true},
        {WM_SIZE, nullptr, titled, false},
    };
    // The streamed index names the failing row; &c - cases is its position in the array.
    for (const Case& c : cases)
        EXPECT_EQ(asksForTitleBarTheme(c.message, reinterpret_cast<LPARAM>(c.area), c.style),
                  c.asks)
            << "case index " << (&c - cases);
}

} // namespace
