#pragma once

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>

#include <functional>

class QPainter;

namespace kelvarn::icons {

// Every icon is drawn on a square grid of 24 units, whatever its pixel size, so that strokes and
// margins stay in proportion between the 16-pixel and the 96-pixel forms.
inline constexpr qreal kGridUnits = 24.0;

// A transparent image of the given size on which draw paints, anti-aliased, in pixels.
QImage paintImage(QSize size, const std::function<void(QPainter&)>& draw);

// An image of side pixels on which draw paints in grid units, anti-aliased.
QImage drawOnGrid(int pixels, const std::function<void(QPainter&)>& draw);

// One corner of an outline and how round it is (0: sharp).
struct Corner {
    QPointF point;
    qreal radius = 0;
};

// A path through corners, each rounded by its radius; a closed one also rounds its first corner.
QPainterPath roundedOutline(const QList<Corner>& corners, bool closed);

// The pen of the line icons: round caps and joins, width in grid units.
QPen linePen(const QColor& colour, qreal width);

} // namespace kelvarn::icons
