#pragma once

#include <QImage>
#include <QPen>

#include <functional>

class QPainter;

namespace kelvarn::icons {

// Every icon is drawn on a square grid of 24 units, whatever its pixel size, so that strokes and
// margins stay in proportion between the 16-pixel and the 96-pixel forms.
inline constexpr qreal kGridUnits = 24.0;

// A transparent, premultiplied image of the given size.
QImage transparentImage(QSize size);

// An image of side pixels on which draw paints in grid units, anti-aliased.
QImage drawOnGrid(int pixels, const std::function<void(QPainter&)>& draw);

// The pen of the line icons: round caps and joins, width in grid units.
QPen linePen(const QColor& colour, qreal width);

} // namespace kelvarn::icons
