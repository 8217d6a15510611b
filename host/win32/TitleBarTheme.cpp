#include "TitleBarTheme.h"

#include <dwmapi.h>

#include <cwchar>

namespace kelvarn::win32 {

namespace {

// Named here: SDKs before Windows 10 20H1 do not know it.
constexpr DWORD kUseImmersiveDarkMode = 20;

bool isTopLevelWithTitleBar(LONG_PTR style) {
    return (style & WS_CHILD) == 0 && (style & WS_CAPTION) == WS_CAPTION;
}

bool isColourSettingChange(UINT message, LPARAM lParam) {
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    if (message != WM_SETTINGCHANGE || lParam == 0)
        return false;
    return std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"ImmersiveColorSet") == 0;
}

// While a window is being created its style is in the creation parameters.
LONG_PTR styleOf(const MSG& message) {
    if (message.message == WM_CREATE && message.lParam != 0)
        return reinterpret_cast<const CREATESTRUCTW*>(message.lParam)->style;
    return GetWindowLongPtrW(message.hwnd, GWL_STYLE);
}

} // namespace

std::optional<DWORD> appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<bool> darkTitleBarFor(std::optional<DWORD> appsUseLightTheme) {
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

void applyTitleBarTheme(HWND window) {
    const std::optional<bool> dark = darkTitleBarFor(appsUseLightTheme());
    if (!dark)
        return;
    const BOOL value = *dark ? TRUE : FALSE;
    // Systems without the attribute refuse it; the title bar then stays as the system draws it.
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &value, sizeof value);
}

bool asksForTitleBarTheme(UINT message, LPARAM lParam, LONG_PTR windowStyle) {
    return (message == WM_CREATE || isColourSettingChange(message, lParam)) &&
           isTopLevelWithTitleBar(windowStyle);
}

void followTitleBarTheme(const MSG& message) {
    if (asksForTitleBarTheme(message.message, message.lParam, styleOf(message)))
        applyTitleBarTheme(message.hwnd);
}

} // namespace kelvarn::win32
