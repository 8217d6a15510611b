#pragma once

#include <QtGlobal>

class QPainter;
class QRect;

namespace kelvarn::RoundedCardView {

// Readies painter for a card with rounded corners over area: smooth edges and pictures, drawing
// clipped to the rounded shape, and the shape filled white.
void begin(QPainter& painter, const QRect& area, qreal cornerRadius);

} // namespace kelvarn::RoundedCardView
