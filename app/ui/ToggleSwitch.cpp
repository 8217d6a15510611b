/*
 * Paints a checkable button as a switch of fixed size, 40 by 22. The track colour follows the
 * checked state, a white knob sits at one end, and a faint ring shows focus.
 */
#include "ui/ToggleSwitch.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvarn {

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 22;
constexpr int kKnobInset = 2;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed, so layouts never stretch the drawing.
    setFixedSize(sizeHint());
}

QSize ToggleSwitch::sizeHint() const {
    return {kWidth, kHeight};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge of the track inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor trackColour = isChecked() ? Theme::primary : Theme::border;
    // A disabled switch keeps its colour but is drawn faded.
    if (!isEnabled())
        trackColour.setAlpha(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColour);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const qreal knob = height() - 2 * kKnobInset;
    // The knob is 22 − 4 = 18 px. Its left edge is at 2 when off and at 40 − 2 − 18 = 20 when on.
    const qreal left = isChecked() ? width() - kKnobInset - knob : kKnobInset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(left, kKnobInset, knob, knob));

    if (hasFocus()) {
        QColor ring = Theme::primary;
        ring.setAlpha(90);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 1));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }
}

} // namespace kelvarn
