/*
 * Draws the line icons as Qt painter calls, with coordinates in 24-unit grid space. Small helpers
 * build shared shapes: polar turns an angle in degrees into a point on a circle, twinkle builds a
 * four-pointed star path, and fillDot fills a round dot in the current pen colour. The draw
 * functions use the painter as the caller set it up, so the caller's scale, pen and brush decide
 * size, colour and stroke. Only fillDot and drawWarning set a brush, and fillDot does so inside
 * save and restore. Rounded outlines come from roundedOutline in the grid helpers.
 */
#include "Glyphs.h"

#include "Grid.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace kelvarn::icons {

namespace {

// Converts degrees to radians for std::cos and std::sin.
constexpr qreal kDegree = std::numbers::pi / 180.0;

// The angle is measured from the positive x axis. Qt's y axis grows downwards, so positive angles
// turn clockwise on screen and -90 points straight up. Example: polar((12, 12), 7.5, -45) is about
// (17.3, 6.7).
QPointF polar(QPointF centre, qreal radius, qreal degrees) {
    return centre +
           QPointF(radius * std::cos(degrees * kDegree), radius * std::sin(degrees * kDegree));
}

// A four-pointed twinkle whose sides curve inwards.
QPainterPath twinkle(QPointF centre, qreal radius) {
    // Each side is a quadratic curve whose control point sits near the centre at (±pinch, ±pinch),
    // so the sides bow in sharply. With radius 5 the control points are 0.7 units off the centre.
    const qreal pinch = radius * 0.14;
    // Starts at the top point and goes clockwise on screen: top, right, bottom, left, then back to
    // the top.
    QPainterPath path(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(pinch, -pinch), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(pinch, pinch), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-pinch, pinch), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-pinch, -pinch), centre + QPointF(0, -radius));
    path.closeSubpath();
    return path;
}

void fillDot(QPainter& painter, QPointF centre, qreal radius) {
    // The pen colour is read before save, so the dot matches the caller's stroke. Restore puts
    // back the caller's pen and brush for later strokes.
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

} // namespace

void drawSparkleWand(QPainter& painter) {
    // The handle runs from the lower left to the lower-left edge of the large twinkle centred at
    // (16.5, 7.5).
    painter.drawLine(QPointF(4, 20), QPointF(13.5, 10.5));
    painter.drawPath(twinkle(QPointF(16.5, 7.5), 5));
    painter.drawPath(twinkle(QPointF(6.5, 6), 2.4));
    // The dot radius follows the pen width, so the dot scales with the stroke: a 2-unit pen gives
    // a 1.3-unit dot.
    fillDot(painter, QPointF(19.5, 15.5), painter.pen().widthF() * 0.65);
}

void drawMagnifier(QPainter& painter) {
    painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    // The handle starts just outside the lens, since the circle reaches 10.5 + 6.5 × 0.707 ≈ 15.1
    // along the diagonal.
    painter.drawLine(QPointF(15.4, 15.4), QPointF(20.5, 20.5));
}

void drawStar(QPainter& painter) {
    // The centre sits 0.8 below the middle because the star reaches further up than down. The top
    // point lands at y 3.2 and the lower points near y 20.6.
    const QPointF centre(12, 12.8);
    QPolygonF star;
    // Ten vertices 36 degrees apart alternate between the outer radius 9.6 and the inner radius
    // 4.6, starting straight up at -90.
    for (int i = 0; i < 10; ++i)
        star << polar(centre, i % 2 == 0 ? 9.6 : 4.6, -90 + i * 36);
    painter.drawPolygon(star);
}

void drawFunnel(QPainter& painter) {
    // Listed clockwise: the wide top edge, the right slope down to the stem, the stem's slanted
    // foot from (14, 18.6) to (10, 20.5), then back up the left side.
    const QPolygonF funnel{{3.5, 4.5}, {20.5, 4.5}, {14, 12.3}, {14, 18.6}, {10, 20.5}, {10, 12.3}};
    painter.drawPolygon(funnel);
}

void drawGear(QPainter& painter) {
    const QPointF centre(12, 12);
    // Each tooth spans 45 degrees. It runs along the inner rim to middle-12.5, up a flank to the
    // outer radius, across a flat top 16 degrees wide, down the other flank, then along the rim to
    // middle+22.5.
    constexpr int kTeeth = 8;
    constexpr qreal kOuter = 9.6;
    constexpr qreal kInner = 7.2;
    QPolygonF outline;
    for (int i = 0; i < kTeeth; ++i) {
        const qreal middle = i * 360.0 / kTeeth;
        // Rim points every 2.5 degrees approximate the arc between teeth. The loop stops before
        // middle-12.5, which the next statement adds; with middle 0 it adds -22.5, -20, -17.5 and
        // -15.
        for (qreal a = middle - 22.5; a < middle - 12.5; a += 2.5)
            outline << polar(centre, kInner, a);
        outline << polar(centre, kInner, middle - 12.5) << polar(centre, kOuter, middle - 8)
                << polar(centre, kOuter, middle + 8) << polar(centre, kInner, middle + 12.5);
        // Adds rim points at middle+15, +17.5 and +20. The next tooth's middle-22.5 equals this
        // tooth's middle+22.5, so that shared point is added only once. drawPolygon closes the
        // last tooth back onto the first.
        for (qreal a = middle + 15; a < middle + 22.5; a += 2.5)
            outline << polar(centre, kInner, a);
    }
    painter.drawPolygon(outline);
    // The hub hole, radius 3, is a separate stroke.
    painter.drawEllipse(centre, 3, 3);
}

void drawOpenBook(QPainter& painter) {
    // One open path: the left page from the spine top out and down, the lower edges to the spine
    // foot, the right page up and back over to the spine top, then the spine line down to the
    // foot.
    QPainterPath book(QPointF(12, 7));
    book.cubicTo(9.5, 5.2, 6.5, 4.7, 3.5, 5);
    book.lineTo(3.5, 18.5);
    book.cubicTo(6.5, 18.3, 9.5, 18.8, 12, 20.5);
    book.cubicTo(14.5, 18.8, 17.5, 18.3, 20.5, 18.5);
    book.lineTo(20.5, 5);
    book.cubicTo(17.5, 4.7, 14.5, 5.2, 12, 7);
    book.lineTo(12, 20.5);
    painter.drawPath(book);
}

void drawSliders(QPainter& painter) {
    struct Slider {
        qreal y;
        qreal knob;
    };
    constexpr qreal kKnob = 2.2;
    // Each rail is broken around its knob. Both segments stop kKnob short of the knob centre,
    // which equals the knob radius, so the rail never crosses the circle.
    for (const Slider slider : {Slider{6, 15}, Slider{12, 8.5}, Slider{18, 13}}) {
        painter.drawLine(QPointF(3.5, slider.y), QPointF(slider.knob - kKnob, slider.y));
        painter.drawLine(QPointF(slider.knob + kKnob, slider.y), QPointF(20.5, slider.y));
        painter.drawEllipse(QPointF(slider.knob, slider.y), kKnob, kKnob);
    }
}

void drawSpeechBubble(QPainter& painter) {
    // Corners run clockwise from the top left. The tail is the three points (12.5, 17), (8, 20.5)
    // and (8, 17) on the bottom edge: sharp where it meets the edge and barely rounded at its tip.
    painter.drawPath(roundedOutline({{{3.5, 4}, 3},
                                     {{20.5, 4}, 3},
                                     {{20.5, 17}, 3},
                                     {{12.5, 17}},
                                     {{8, 20.5}, 0.5},
                                     {{8, 17}},
                                     {{3.5, 17}, 3}},
                                    true));
    // Two text lines, the second one shorter.
    painter.drawLine(QPointF(7.5, 8.7), QPointF(16.5, 8.7));
    painter.drawLine(QPointF(7.5, 12.3), QPointF(13, 12.3));
}

void drawDocument(QPainter& painter) {
    // The page's upper-right corner is cut diagonally from (14, 3) to (19, 8), and only the other
    // three corners are rounded.
    painter.drawPath(
        roundedOutline({{{5, 3}, 2}, {{14, 3}}, {{19, 8}}, {{19, 21}, 2}, {{5, 21}, 2}}, true));
    // The fold of the cut corner is drawn over the outline.
    painter.drawPolyline(QPolygonF{{14, 3}, {14, 8}, {19, 8}});
    painter.drawLine(QPointF(8.5, 12.5), QPointF(15.5, 12.5));
    painter.drawLine(QPointF(8.5, 16), QPointF(13, 16));
}

void drawFolder(QPainter& painter) {
    // The tab rises at the upper left; the front edge of the lid runs below it.
    painter.drawPath(roundedOutline({{{3, 5}, 1.5},
                                     {{9.5, 5}, 1},
                                     {{11.5, 7.5}},
                                     {{21, 7.5}, 1.5},
                                     {{21, 19}, 1.5},
                                     {{3, 19}, 1.5}},
                                    true));
    // The lid line spans the full width at y 10.5.
    painter.drawLine(QPointF(3, 10.5), QPointF(21, 10.5));
}

void drawExit(QPainter& painter) {
    // An open path, so the frame's ends at x 10 stay square: roundedOutline never rounds the first
    // or last point of an open outline.
    painter.drawPath(roundedOutline({{{10, 4}}, {{4, 4}, 2}, {{4, 20}, 2}, {{10, 20}}}, false));
    // The shaft starts inside the frame and ends at the arrowhead's tip, (20, 12).
    painter.drawLine(QPointF(9.5, 12), QPointF(20, 12));
    painter.drawPolyline(QPolygonF{{16, 8}, {20, 12}, {16, 16}});
}

void drawRefresh(QPainter& painter) {
    const QRectF circle(4.5, 4.5, 15, 15);
    // Qt's arc angles run counter-clockwise from three o'clock; the gap sits at the upper right.
    QPainterPath arc;
    // arcMoveTo sets the start at 45 degrees without drawing a connecting line. arcTo then sweeps
    // 290 degrees to 335, leaving a 70-degree gap.
    arc.arcMoveTo(circle, 45);
    arc.arcTo(circle, 45, 290);
    painter.drawPath(arc);
    // The head points along the clockwise motion at the arc's start.
    const QPointF tip = polar(QPointF(12, 12), 7.5, -45);
    // The two barbs reach 4.6 units left and 4.6 units up from the tip, each skewed by 0.6.
    painter.drawPolyline(QPolygonF{tip + QPointF(-4.6, 0.6), tip, tip + QPointF(0.6, -4.6)});
}

void drawInfo(QPainter& painter) {
    painter.drawEllipse(QPointF(12, 12), 9, 9);
    painter.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    // As with the wand, the dot radius tracks the pen width.
    fillDot(painter, QPointF(12, 7.6), painter.pen().widthF() * 0.7);
}

void drawWarning(QPainter& painter, const QColor& colour) {
    const QPolygonF triangle{{12, 3.5}, {21.5, 20}, {2.5, 20}};
    // A 3-wide pen with round joins in the fill colour strokes around the filled triangle, which
    // rounds its corners.
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 9.3), QPointF(12, 13.6));
    // The painter is left with no pen and a white brush when this returns.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(12, 17), 1.25, 1.25);
}

} // namespace kelvarn::icons
