/*
 * Provides the tools every tour step uses and the registry that orders the steps. Step files add
 * their TourStep lists through static StepRegistration objects at start-up, and registeredSteps
 * returns them sorted by file name. A Tour wraps the main window and the ApplicationModule: find,
 * require, click and type reach widgets across the window and visible top-levels, waitUntil and
 * settle run the event loop, and capture composes one image. Console lines are appended and
 * searched under one mutex.
 */
#include "Tour.h"

#include "shell/ApplicationModule.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace kelvarn::tour {

namespace {

// A function-local static is built on first use, so registrations from static objects in other
// files find it constructed whatever order they initialise in.
QList<TourStep>& stepList() {
    static QList<TourStep> steps;
    return steps;
}

} // namespace

StepRegistration::StepRegistration(std::initializer_list<TourStep> steps) {
    for (const TourStep& step : steps)
        stepList().append(step);
}

QList<TourStep> registeredSteps() {
    // Sorts a copy and leaves the stored list in registration order. std::sort is not stable, so
    // two steps with the same file name come out in no fixed order.
    QList<TourStep> steps = stepList();
    std::sort(steps.begin(), steps.end(),
              [](const TourStep& a, const TourStep& b) { return a.fileName < b.fileName; });
    return steps;
}

Tour::Tour(QWidget& window, ApplicationModule& module, QString backendUrl)
    : m_window(window)
    , m_module(module)
    , m_backendUrl(std::move(backendUrl)) {}

AppRoot* Tour::root() const {
    return m_module.root();
}

QString Tour::consoleValue(const QString& marker) const {
    const std::lock_guard lock(m_consoleMutex);
    // Searches newest first, so a repeated marker yields its latest value. For example, the line
    // "code: 1234" with the marker "code:" gives "1234".
    for (auto line = m_console.crbegin(); line != m_console.crend(); ++line) {
        const qsizetype at = line->indexOf(marker);
        if (at >= 0)
            return line->mid(at + marker.size()).trimmed();
    }
    return {};
}

void Tour::appendConsole(const QString& line) {
    const std::lock_guard lock(m_consoleMutex);
    m_console.append(line);
}

void Tour::waitUntil(const std::function<bool()>& condition, const QString& what,
                     int timeoutMs) const {
    // qWaitFor processes events between checks and returns at once if the condition already holds.
    if (!QTest::qWaitFor(condition, timeoutMs))
        throw TourFailure(QStringLiteral("timed out waiting for ") + what);
}

void Tour::settle(int ms) const {
    QTest::qWait(ms);
}

void Tour::click(const QString& name) const {
    QWidget* widget = require(name);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void Tour::type(const QString& name, const QString& text) const {
    auto* field = require<QLineEdit>(name);
    field->setFocus();
    // Selecting everything first makes the typed text replace the field's contents instead of
    // being added to them.
    field->selectAll();
    QTest::keyClicks(field, text);
}

QList<QWidget*> Tour::topLevels() const {
    // The main window always comes first, so find prefers it over any dialog; it is listed even
    // when hidden.
    QList<QWidget*> tops{&m_window};
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &m_window && widget->isVisible())
            tops.append(widget);
    }
    return tops;
}

QImage Tour::capture() const {
    QImage image(m_window.size(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    QPainter painter(&image);
    m_window.render(&painter);
    // Dialogs are windows of their own; draw them where they stand over the main window, with
    // the dimming a window-modal dialog casts.
    // Pop-up menus are windows too; they cast no dimming.
    bool dimmed = false;
    for (QWidget* top : topLevels()) {
        const bool popup = qobject_cast<QMenu*>(top) != nullptr;
        if (top == &m_window || (!popup && !qobject_cast<QDialog*>(top)))
            continue;
        // std::exchange makes the dim layer appear once, before the first dialog, so a second
        // dialog darkens nothing further. Menus never trigger it.
        if (!popup && !std::exchange(dimmed, true))
            painter.fillRect(image.rect(), QColor(0, 0, 0, 90));
        // The offset is relative to the main window. For example, a dialog at the window's x plus
        // 100 is drawn at x=100 in the image.
        const QPoint at = top->geometry().topLeft() - m_window.geometry().topLeft();
        top->render(&painter, at);
    }
    return image;
}

} // namespace kelvarn::tour
