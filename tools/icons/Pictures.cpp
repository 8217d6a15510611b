/*
 * Paints the application's larger pictures: the logo, a login illustration, a default avatar, and
 * backgrounds for the update and settings views. Each public function hands paintImage a lambda
 * that captures the requested size. The logo and avatar scale the painter to a fixed 100- or
 * 80-unit design square. The other pictures place shapes at fractions of the width and height,
 * with some sizes, such as tag widths and dot radii, kept in pixels. Helpers draw soft glows, a
 * globe and a name tag; they leave their pen and brush set, so each later step sets its own before
 * painting.
 */
#include "Pictures.h"

#include "Grid.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace kelvarn::icons {

namespace {

// The shared palette: the primary colour plus its light and deep variants.
const QColor kPrimary(0x2C, 0x6D, 0xF4);
const QColor kPrimaryLight(0x5B, 0x8F, 0xF9);
const QColor kPrimaryDeep(0x1C, 0x4F, 0xC9);

// Opacity runs from 0 to 1; white(0) is fully transparent and serves as the fading end of
// gradients.
QColor white(qreal alpha) {
    QColor colour(Qt::white);
    colour.setAlphaF(alpha);
    return colour;
}

void softCircle(QPainter& painter, QPointF centre, qreal radius, qreal alpha) {
    // Full alpha at the centre drops to 60% of it at 70% of the radius and fades to nothing at the
    // edge, so the disc has no hard rim.
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, white(alpha));
    glow.setColorAt(0.7, white(alpha * 0.6));
    glow.setColorAt(1, white(0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

// Outline, two meridians and three parallels of a globe.
void globe(QPainter& painter, QPointF centre, qreal radius, qreal width, qreal innerAlpha) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(innerAlpha), width * 0.75, Qt::SolidLine, Qt::RoundCap));
    // The inner meridian is an ellipse 0.42 times as wide as the globe; the vertical line is the
    // central meridian.
    painter.drawEllipse(centre, radius * 0.42, radius);
    painter.drawLine(centre + QPointF(0, -radius), centre + QPointF(0, radius));
    // Parallels sit on the equator and half a radius above and below it. Each half-length comes
    // from the circle equation, so each line ends on the outline; at latitude 0.5 it is radius ×
    // √0.75 ≈ 0.87 radius.
    for (const qreal latitude : {-0.5, 0.0, 0.5}) {
        const qreal y = radius * latitude;
        const qreal half = std::sqrt(radius * radius - y * y);
        painter.drawLine(centre + QPointF(-half, y), centre + QPointF(half, y));
    }
    // The outline is drawn last, opaque and at full width, over the ends of the inner lines.
    painter.setPen(QPen(Qt::white, width));
    painter.drawEllipse(centre, radius, radius);
}

// A small white label with a coloured dot and two grey bars: a domain name without words.
void nameTag(QPainter& painter, QPointF topLeft, qreal width, const QColor& dot) {
    // A fixed height of 26 with corner radius 13 gives a pill shape; the width only changes the
    // bar lengths.
    const QRectF tag(topLeft, QSizeF(width, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0x2A, 0x80, 40));
    // The shadow is the same pill shifted down 3 in a translucent colour and drawn first, so only
    // its lower edge shows below the tag.
    painter.drawRoundedRect(tag.translated(0, 3), 13, 13);
    painter.setBrush(white(0.96));
    painter.drawRoundedRect(tag, 13, 13);
    painter.setBrush(dot);
    painter.drawEllipse(tag.topLeft() + QPointF(14, 13), 4.5, 4.5);
    painter.setBrush(QColor(0xC9, 0xD6, 0xF2));
    // The first bar is 0.42 of the width, starting at 25. The second starts 4 after the first bar
    // ends and is 0.58 of the width minus 40, so it always ends 11 short of the right edge. For
    // width 112 the bars are 47.04 and 24.96 wide.
    painter.drawRoundedRect(QRectF(tag.left() + 25, tag.top() + 10, width * 0.42, 6), 3, 3);
    painter.setBrush(QColor(0xE3, 0xEA, 0xF8));
    painter.drawRoundedRect(
        QRectF(tag.left() + 29 + width * 0.42, tag.top() + 10, width * 0.58 - 40, 6), 3, 3);
}

} // namespace

QImage drawLogo(int side) {
    return paintImage(QSize(side, side), [side](QPainter& painter) {
        // Design units form a 100-unit square; the tile leaves a 2-unit margin all round.
        painter.scale(side / 100.0, side / 100.0);

        const QRectF tile(2, 2, 96, 96);
        QLinearGradient fill(tile.topLeft(), tile.bottomRight());
        fill.setColorAt(0, kPrimaryLight);
        fill.setColorAt(1, kPrimaryDeep);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(tile, 24, 24);

        // The globe sits slightly down and left of centre, leaving the upper right free for the
        // spark.
        globe(painter, QPointF(47, 53), 27, 5.5, 0.9);
        // A spark at the upper right: the search that finds a free name.
        QPainterPath spark(QPointF(76, 13));
        // Four quadratic curves through the top, right, bottom and left tips, each with its
        // control point 1.5 units off the centre lines, make a slim four-pointed star 22 units
        // tall and 22 wide.
        spark.quadTo(QPointF(77.5, 22.5), QPointF(87, 24));
        spark.quadTo(QPointF(77.5, 25.5), QPointF(76, 35));
        spark.quadTo(QPointF(74.5, 25.5), QPointF(65, 24));
        spark.quadTo(QPointF(74.5, 22.5), QPointF(76, 13));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(spark);
    });
}

QImage drawLoginIllustration(QSize size) {
    return paintImage(size, [size](QPainter& painter) {
        const qreal w = size.width();
        const qreal h = size.height();

        // The gradient runs from the top left to a point 40% across the bottom, so its bands slope
        // slightly.
        QLinearGradient sky(0, 0, w * 0.4, h);
        sky.setColorAt(0, QColor(0x5E, 0x93, 0xFA));
        sky.setColorAt(0.55, kPrimary);
        sky.setColorAt(1, kPrimaryDeep);
        painter.fillRect(QRect(QPoint(), size), sky);

        // Three glows, at the upper right, the lower left and behind the globe; their radii scale
        // with the width.
        softCircle(painter, QPointF(w * 0.95, h * 0.06), w * 0.45, 0.16);
        softCircle(painter, QPointF(w * 0.02, h * 0.97), w * 0.5, 0.12);
        softCircle(painter, QPointF(w * 0.5, h * 0.43), w * 0.36, 0.14);

        const QPointF centre(w * 0.5, h * 0.43);
        const qreal radius = w * 0.23;
        painter.setPen(Qt::NoPen);
        // A faint disc fills the globe before its lines are drawn over it.
        painter.setBrush(white(0.1));
        painter.drawEllipse(centre, radius, radius);
        globe(painter, centre, radius, 2.2, 0.45);

        // A tilted orbit with three nodes around the globe.
        painter.save();
        // The orbit is drawn in a frame centred on the globe and turned 16 degrees
        // counter-clockwise on screen. Save and restore keep the tags and field drawn later
        // unrotated.
        painter.translate(centre);
        painter.rotate(-16);
        // The orbit is 1.62 globe radii across and 0.46 high, so it reaches well beyond the
        // globe's sides while crossing its face.
        const qreal orbitX = radius * 1.62;
        const qreal orbitY = radius * 0.46;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(white(0.7), 1.6, Qt::DashLine, Qt::RoundCap));
        painter.drawEllipse(QPointF(0, 0), orbitX, orbitY);
        painter.setPen(Qt::NoPen);
        // Nodes lie on the ellipse by its parametric form, x = orbitX cos a and y = orbitY sin a.
        // Each is a translucent halo of radius 9 under a solid core of radius 4.5.
        for (const qreal angle : {200.0, 330.0, 60.0}) {
            const qreal a = angle * std::numbers::pi / 180.0;
            const QPointF node(orbitX * std::cos(a), orbitY * std::sin(a));
            painter.setBrush(white(0.3));
            painter.drawEllipse(node, 9, 9);
            painter.setBrush(Qt::white);
            painter.drawEllipse(node, 4.5, 4.5);
        }
        painter.restore();

        // The tags have fixed pixel widths, but their positions are proportional to the picture
        // size.
        nameTag(painter, QPointF(w * 0.08, h * 0.17), 112, QColor(0x00, 0xB4, 0x2A));
        nameTag(painter, QPointF(w * 0.55, h * 0.60), 104, QColor(0xFF, 0x7D, 0x00));
        nameTag(painter, QPointF(w * 0.12, h * 0.66), 84, kPrimary);

        // A search field with its button: the sweep this tool runs.
        const QRectF field(w * 0.14, h * 0.80, w * 0.72, 40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.22));
        // The field spans 72% of the width and is 40 high; a corner radius of 20 rounds its ends
        // fully.
        painter.drawRoundedRect(field, 20, 20);
        painter.setBrush(white(0.45));
        // A placeholder bar, vertically centred in the field's left part.
        painter.drawRoundedRect(
            QRectF(field.left() + 22, field.center().y() - 3, field.width() * 0.42, 6), 3, 3);
        // The button's centre is 20 in from the right end, the same as the end radius, so the
        // 15-radius button sits inside the rounded end.
        const QPointF button(field.right() - 20, field.center().y());
        painter.setBrush(Qt::white);
        painter.drawEllipse(button, 15, 15);
        painter.setPen(QPen(kPrimary, 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(button + QPointF(-1.5, -1.5), 5.5, 5.5);
        // The lens is shifted up-left by 1.5. The handle then starts about 5.8 from the lens
        // centre, just outside its 5.5 radius.
        painter.drawLine(button + QPointF(2.6, 2.6), button + QPointF(6.5, 6.5));
    });
}

QImage drawAvatar(int side) {
    return paintImage(QSize(side, side), [side](QPainter& painter) {
        // Design units form an 80-unit square.
        painter.scale(side / 80.0, side / 80.0);
        QLinearGradient fill(0, 0, 0, 80);
        fill.setColorAt(0, QColor(0xE4, 0xEC, 0xFE));
        fill.setColorAt(1, QColor(0xB8, 0xCD, 0xFB));
        painter.fillRect(QRectF(0, 0, 80, 80), fill);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(40, 31), 13.5, 13.5);
        // The shoulders are an ellipse centred near the bottom edge, so only its part from y 55
        // down shows.
        painter.drawEllipse(QPointF(40, 79), 27, 24);
    });
}

QImage drawUpdateBackground(QSize size) {
    return paintImage(size, [size](QPainter& painter) {
        const qreal w = size.width();
        const qreal h = size.height();
        QLinearGradient sky(0, 0, w, h);
        sky.setColorAt(0, kPrimary);
        sky.setColorAt(1, kPrimaryLight);
        painter.fillRect(QRect(QPoint(), size), sky);
        // These radii scale with the height, not the width. The second centre lies below the
        // bottom edge, so only its top shows.
        softCircle(painter, QPointF(w * 0.82, h * 0.5), h * 0.9, 0.18);
        softCircle(painter, QPointF(w * 0.05, h * 1.1), h * 0.8, 0.1);

        // An upward arrow in a ring: a newer release.
        const QPointF centre(w * 0.82, h * 0.5);
        // The ring is 30% of the height, centred on the first glow.
        const qreal ring = h * 0.3;
        painter.setBrush(white(0.18));
        painter.setPen(QPen(Qt::white, 3));
        painter.drawEllipse(centre, ring, ring);
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // The shaft runs from half the ring radius below the centre to the same distance above it.
        // The head's arms end 0.38 ring to each side and 0.1 ring above the centre; with a height
        // of 100, that is (±11.4, -3).
        painter.drawLine(centre + QPointF(0, ring * 0.5), centre + QPointF(0, -ring * 0.5));
        painter.drawPolyline(QPolygonF{centre + QPointF(-ring * 0.38, -ring * 0.1),
                                       centre + QPointF(0, -ring * 0.5),
                                       centre + QPointF(ring * 0.38, -ring * 0.1)});
        for (const QPointF& dot : {QPointF(w * 0.66, h * 0.25), QPointF(w * 0.95, h * 0.78),
                                   QPointF(w * 0.7, h * 0.8)}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(white(0.55));
            painter.drawEllipse(dot, 3, 3);
        }
    });
}

QImage drawSettingsBackground(QSize size) {
    return paintImage(size, [size](QPainter& painter) {
        const qreal w = size.width();
        const qreal h = size.height();
        QLinearGradient wash(0, 0, w, h);
        wash.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
        wash.setColorAt(0.55, QColor(0xE6, 0xEF, 0xFF));
        wash.setColorAt(1, QColor(0xCF, 0xDF, 0xFD));
        painter.fillRect(QRect(QPoint(), size), wash);

        // Pale discs in the primary colour, larger towards the right edge.
        const struct {
            // x is a fraction of the width; y and radius are fractions of the height, so the discs
            // stay round. A y below 0 or above 1 puts the centre off the top or bottom edge.
            qreal x, y, radius, alpha;
        } discs[]{{0.92, 0.15, 0.75, 0.16},
                  {0.74, 1.05, 0.6, 0.12},
                  {0.58, -0.1, 0.32, 0.07},
                  {0.98, 0.95, 0.35, 0.1}};
        painter.setPen(Qt::NoPen);
        for (const auto& disc : discs) {
            QColor fill = kPrimary;
            fill.setAlphaF(disc.alpha);
            QRadialGradient glow(QPointF(w * disc.x, h * disc.y), h * disc.radius);
            glow.setColorAt(0, fill);
            // The outer stop is the same colour at zero alpha, so the glow fades only in opacity.
            fill.setAlphaF(0);
            glow.setColorAt(1, fill);
            painter.setBrush(glow);
            painter.drawEllipse(QPointF(w * disc.x, h * disc.y), h * disc.radius, h * disc.radius);
        }

        // Three thin waves across the right half.
        painter.setBrush(Qt::NoBrush);
        // Each wave is 0.05 fainter (alpha 0.22, 0.17, 0.12) and shifted up: its ends by 12% of
        // the height and its control points by 10%. The end at 1.02 of the width runs just past
        // the right edge.
        for (int wave = 0; wave < 3; ++wave) {
            QColor line = kPrimaryLight;
            line.setAlphaF(0.22 - wave * 0.05);
            painter.setPen(QPen(line, 2.0));
            QPainterPath path(QPointF(w * 0.45, h * (0.78 - wave * 0.12)));
            path.cubicTo(QPointF(w * 0.62, h * (0.35 - wave * 0.1)),
                         QPointF(w * 0.78, h * (1.05 - wave * 0.1)),
                         QPointF(w * 1.02, h * (0.42 - wave * 0.12)));
            painter.drawPath(path);
        }

        // A scatter of small white dots.
        for (const QPointF& dot : {QPointF(0.66, 0.22), QPointF(0.81, 0.62), QPointF(0.88, 0.3),
                                   QPointF(0.9, 0.74), QPointF(0.72, 0.8)}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(white(0.8));
            // Positions are fractions of the width and height, while the radius stays at 3 pixels.
            painter.drawEllipse(QPointF(w * dot.x(), h * dot.y()), 3, 3);
        }
    });
}

} // namespace kelvarn::icons
