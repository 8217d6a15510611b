/*
 * Draws a faint full ring with a brighter arc on top, and a timer moves the arc while the widget
 * is visible.
 */
#include "ui/BusySpinner.h"

#include <QPainter>
#include <QTimer>

namespace kelvarn {

BusySpinner::BusySpinner(int diameter, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(colour)
    , m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(diameter, diameter);
    // Clicks pass through to whatever lies beneath the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 40 ms per tick and 30 degrees per tick make one full turn in 12 ticks, which is 480 ms.
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

QSize BusySpinner::sizeHint() const {
    return {m_diameter, m_diameter};
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is one eighth of the diameter but at least 2 px, so a diameter of 24 gives 3 px
    // and 12 gives 2.
    const qreal pen = qMax(2.0, m_diameter / 8.0);
    // Insetting by half the stroke keeps the whole line inside the widget's rectangle.
    const QRectF arc = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor track = m_colour;
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(arc);
    painter.setPen(QPen(m_colour, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise.
    painter.drawArc(arc, -m_angle * 16, 100 * 16);
}

// Starting on show and stopping on hide means a hidden spinner uses no timer ticks.
void BusySpinner::showEvent(QShowEvent* event) {
    m_timer->start();
    QWidget::showEvent(event);
}

void BusySpinner::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QWidget::hideEvent(event);
}

} // namespace kelvarn
