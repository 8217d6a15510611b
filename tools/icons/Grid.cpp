#include "Grid.h"

#include <QPainter>

namespace kelvarn::icons {

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawOnGrid(int pixels, const std::function<void(QPainter&)>& draw) {
    QImage image = transparentImage(QSize(pixels, pixels));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / kGridUnits, pixels / kGridUnits);
    draw(painter);
    painter.end();
    return image;
}

QPen linePen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace kelvarn::icons
