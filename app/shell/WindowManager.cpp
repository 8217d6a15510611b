/*
 * Sizes, places and shows one window in its two states. WindowSizeClass describes each state's
 * bounds and flags, and apply enforces them and then centres the window. prepare restores a
 * normal, login-sized window before showing it. workSizeFor turns a display's available area into
 * the work size, and workSize feeds it the area of the display holding the window's top-left
 * corner.
 */
#include "shell/WindowManager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelvarn {

namespace {

constexpr QSize kLoginSize{700, 450};
// Serves as the maximum that lifts any bound, and as the work state's maximum.
constexpr QSize kUnbounded{999999, 999999};
constexpr QSize kFullWorkSize{1200, 850};

Qt::WindowFlags windowFlags(bool maximizable) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (maximizable)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

WindowSizeClass WindowSizeClass::login() {
    // Minimum, maximum and size are all 700×450, so the login window can be neither resized nor
    // maximized.
    return {false, false, kLoginSize, kLoginSize, kLoginSize};
}

WindowSizeClass WindowSizeClass::work(QSize workSize) {
    // The work size is also the minimum, so the window can grow but never shrink below it.
    return {true, true, workSize, kUnbounded, workSize};
}

QSizeF workSizeFor(QSize available) {
    // An empty area, as when no screen was found, counts as 1920×1080, which yields the full
    // 1200×850.
    if (available.isEmpty())
        available = QSize(1920, 1080);
    if (available.width() >= kFullWorkSize.width() && available.height() >= kFullWorkSize.height())
        return QSizeF(kFullWorkSize);
    // Both sides shrink by the same factor. For example, 1366×768 is too low for 850, so it gives
    // 1161.1×652.8, which workSize rounds to 1161×653.
    return QSizeF(available) * 0.85;
}

WindowManager::WindowManager(QWidget& window)
    : m_window(window) {}

void WindowManager::prepare(const QString& title) {
    m_window.setWindowTitle(title);
    // A maximized, full-screen or minimized window would not take the login size, so it is
    // restored first.
    if (m_window.isFullScreen() || m_window.isMaximized() || m_window.isMinimized())
        m_window.showNormal();
    apply(WindowSizeClass::login());
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
    m_window.setFocus();
}

void WindowManager::apply(const WindowSizeClass& sizeClass) {
    // Changing the flags of a shown window hides it on most platforms, so only when they differ.
    const Qt::WindowFlags flags = windowFlags(sizeClass.maximizable);
    if (m_window.windowFlags() != flags) {
        const bool shown = m_window.isVisible();
        m_window.setWindowFlags(flags);
        if (shown)
            m_window.show();
    }
    // A maximized window ignores resize, so it is restored before the new size is set.
    if (m_window.isMaximized())
        m_window.showNormal();
    // Minimum first when growing and maximum first when shrinking would both work; resetting
    // them to the widest bounds first keeps either order valid.
    m_window.setMinimumSize(0, 0);
    m_window.setMaximumSize(kUnbounded);
    m_window.resize(sizeClass.size);
    m_window.setMinimumSize(sizeClass.minimum);
    // A fixed class caps the maximum at its size, so minimum and maximum meet.
    m_window.setMaximumSize(sizeClass.resizable ? sizeClass.maximum : sizeClass.size);
    centre();
}

QSize WindowManager::workSize() const {
    QScreen* screen = displayHoldingWindow();
    // With no screen, the empty size makes workSizeFor use its fallback.
    const QSize available = screen ? screen->availableGeometry().size() : QSize();
    return workSizeFor(available).toSize();
}

QScreen* WindowManager::displayHoldingWindow() const {
    const QPoint topLeft = m_window.frameGeometry().topLeft();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(topLeft))
            return screen;
    }
    // A window whose top-left is off every screen is treated as being on the primary one, which
    // may be null.
    return QGuiApplication::primaryScreen();
}

void WindowManager::centre() {
    QScreen* screen = displayHoldingWindow();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame, not the client area, is centred, so the title bar counts toward the position.
    QRect frame = m_window.frameGeometry();
    frame.moveCenter(area.center());
    m_window.move(frame.topLeft());
}

} // namespace kelvarn
