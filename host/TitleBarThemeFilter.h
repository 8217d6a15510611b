#pragma once

#include <QAbstractNativeEventFilter>

namespace kelvarn {

// Keeps the title bars of the program's windows in the user's light or dark app mode on Windows:
// from their creation on, and again whenever the user changes the mode. The toolkit still handles
// every message as before.
class TitleBarThemeFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace kelvarn
