#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QObject;
class QPainter;
class QRectF;

namespace kelvarn {

// How the promotion placements get and draw their pictures.
namespace PromotionPictureView {

// Loads the picture of an item's image address (a cached file or a web address) and hands it to
// done, a null pixmap when it cannot be had; nothing is called once receiver is gone.
void load(QObject* receiver, const QString& image, std::function<void(const QPixmap&)> done);

// Draws picture scaled to cover target, cropped around its centre.
void drawCovering(QPainter& painter, const QRectF& target, const QPixmap& picture);

} // namespace PromotionPictureView

} // namespace kelvarn
