#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

class QScreen;
class QWidget;

namespace kelvarn {

// The two sizes the window takes: the fixed login size, and the resizable work size.
struct WindowSizeClass {
    bool resizable = false;
    bool maximizable = false;
    QSize minimum;
    QSize maximum;
    QSize size;

    static WindowSizeClass login();
    static WindowSizeClass work(QSize workSize);
};

// The work size on a display whose visible work area is available: 1200 × 850 where that fits,
// 85% of the area otherwise (an empty area counts as 1920 × 1080).
QSizeF workSizeFor(QSize available);

// The only code that sizes, places and shows the window.
class WindowManager {
public:
    explicit WindowManager(QWidget& window);

    QWidget& window() const { return m_window; }

    // Title, login size, centred, then shown activated with keyboard focus.
    void prepare(const QString& title);
    void apply(const WindowSizeClass& sizeClass);
    // The work size on the display that holds the window.
    QSize workSize() const;

private:
    QScreen* displayHoldingWindow() const;
    void centre();

    QWidget& m_window;
};

} // namespace kelvarn
