#pragma once

#include <windows.h>

#include <optional>

namespace kelvarn::win32 {

// The user's "AppsUseLightTheme" choice (0: dark), none when the system keeps no such value.
std::optional<DWORD> appsUseLightTheme();

// Whether a title bar should be dark for that choice: only a readable 0 asks for it; without a
// value the system's own title bar is left alone.
std::optional<bool> darkTitleBarFor(std::optional<DWORD> appsUseLightTheme);

// Paints the title bar of window dark or light as the user chose; does nothing when the choice
// cannot be read.
void applyTitleBarTheme(HWND window);

// Whether, after a window message (message, lParam), a window of windowStyle should follow the
// choice again: only titled top-level windows, at their creation and when word comes that the
// colour setting changed.
bool asksForTitleBarTheme(UINT message, LPARAM lParam, LONG_PTR windowStyle);

// Applies the choice to the window of message when it asks for it (see above).
void followTitleBarTheme(const MSG& message);

} // namespace kelvarn::win32
