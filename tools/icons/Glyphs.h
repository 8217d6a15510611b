#pragma once

class QColor;
class QPainter;

namespace kelvarn::icons {

// The line glyphs, on the 24-unit grid. Each draws with the painter's pen and no brush, so the
// caller chooses colour and stroke; the content keeps about two units of margin on each side.
void drawSparkleWand(QPainter& painter);
void drawMagnifier(QPainter& painter);
void drawStar(QPainter& painter);
void drawFunnel(QPainter& painter);
void drawGear(QPainter& painter);
void drawOpenBook(QPainter& painter);
void drawSliders(QPainter& painter);
void drawSpeechBubble(QPainter& painter);
void drawDocument(QPainter& painter);
void drawFolder(QPainter& painter);
void drawExit(QPainter& painter);
void drawRefresh(QPainter& painter);
void drawInfo(QPainter& painter);

// A filled triangle in colour with a white exclamation mark; it sets its own pen and brush.
void drawWarning(QPainter& painter, const QColor& colour);

} // namespace kelvarn::icons
