/*
 * Creates transparent, anti-aliased images to draw on and supplies the geometry shared by the
 * icons. paintImage owns the image and painter for the duration of one callback. drawOnGrid wraps
 * it, scaling so the callback works in 24-unit grid coordinates. roundedOutline builds
 * corner-rounded paths, using towards to find where each rounded corner begins and ends.
 */
#include "Grid.h"

#include <QPainter>

#include <cmath>

namespace kelvarn::icons {

QImage paintImage(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter is ended before the image is returned, because it still holds the image as its
    // paint device.
    painter.end();
    return image;
}

QImage drawOnGrid(int pixels, const std::function<void(QPainter&)>& draw) {
    return paintImage(QSize(pixels, pixels), [&](QPainter& painter) {
        // This is a qreal division: 16 pixels give a scale of about 0.667, and 96 give 4.
        painter.scale(pixels / kGridUnits, pixels / kGridUnits);
        draw(painter);
    });
}

namespace {

// Moves distance along the segment, but never past its middle, so two rounded corners sharing an
// edge cannot overlap. A zero-length segment returns from itself, avoiding a division by zero.
// Example: (0,0) towards (4,0) by 3 gives (2,0).
QPointF towards(QPointF from, QPointF to, qreal distance) {
    const QPointF step = to - from;
    const qreal length = std::hypot(step.x(), step.y());
    return length > 0 ? from + step * (qMin(distance, length / 2) / length) : from;
}

} // namespace

QPainterPath roundedOutline(const QList<Corner>& corners, bool closed) {
    const qsizetype count = corners.size();
    QPainterPath path;
    for (qsizetype i = 0; i < count; ++i) {
        const Corner& corner = corners[i];
        // On an open path the first and last points have a neighbour on one side only, so their
        // radius is ignored.
        const bool end = !closed && (i == 0 || i == count - 1);
        if (end || corner.radius <= 0) {
            if (i == 0)
                path.moveTo(corner.point);
            else
                path.lineTo(corner.point);
            continue;
        }
        // Neighbours wrap around, so on a closed path the first corner's previous point is the
        // last corner.
        const QPointF before = corners[(i + count - 1) % count].point;
        const QPointF after = corners[(i + 1) % count].point;
        const QPointF entry = towards(corner.point, before, corner.radius);
        if (i == 0)
            path.moveTo(entry);
        else
            path.lineTo(entry);
        // Using the corner itself as the control point makes the curve leave and join both edges
        // tangentially. The next corner's lineTo then draws the straight part of the edge.
        path.quadTo(corner.point, towards(corner.point, after, corner.radius));
    }
    // closeSubpath draws the last edge back to the start, which for a rounded first corner is that
    // corner's entry point.
    if (closed)
        path.closeSubpath();
    return path;
}

QPen linePen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace kelvarn::icons
