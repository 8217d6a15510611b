/*
 * Prepares a painter for a rounded card: antialiasing, smooth pixmap scaling, a clip to the
 * rounded rectangle and a white fill, so later drawing stays inside the corners.
 */
#include "settings/RoundedCardView.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvarn::RoundedCardView {

void begin(QPainter& painter, const QRect& area, qreal cornerRadius) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(area), cornerRadius, cornerRadius);
    painter.setClipPath(shape);
    painter.fillPath(shape, Qt::white);
}

} // namespace kelvarn::RoundedCardView
