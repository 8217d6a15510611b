/*
 * Hands each native Windows message to the title-bar theme code, then lets the toolkit handle it
 * as usual.
 */
#include "TitleBarThemeFilter.h"

#include "win32/TitleBarTheme.h"

#include <QByteArray>

namespace kelvarn {

bool TitleBarThemeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType == "windows_generic_MSG")
        win32::followTitleBarTheme(*static_cast<const MSG*>(message));
    return false;
}

} // namespace kelvarn
