#pragma once

#include <QColor>

class QApplication;

namespace kelvarn {

// The application's look in one place: the colours that painting code needs, and the palette,
// fonts and style sheet that applyTheme installs on the whole application.
namespace Theme {

inline const QColor primary{0x2C, 0x6D, 0xF4};
inline const QColor pageBackground{0xF5, 0xF7, 0xFB};
inline const QColor text{0x1F, 0x23, 0x29};
inline const QColor secondaryText{0x86, 0x90, 0x9C};
inline const QColor border{0xE5, 0xE6, 0xEB};
inline const QColor success{0x00, 0xB4, 0x2A};
inline const QColor danger{0xF5, 0x3F, 0x3F};
inline const QColor warning{0xFF, 0x7D, 0x00};

// The font fallback list: the first two where the system has them, Noto Sans CJK SC otherwise.
QStringList fontFamilies();

void applyTheme(QApplication& application);

} // namespace Theme

} // namespace kelvarn
