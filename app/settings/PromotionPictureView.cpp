/*
 * Loads promotion pictures asynchronously and hands them to a callback guarded by a QPointer, and
 * draws a picture so that it fills a rectangle, cropped around its centre.
 */
#include "settings/PromotionPictureView.h"

#include "settings/PromotionPictureCache.h"

#include <QCoro/QCoroTask>
#include <QPainter>
#include <QPointer>

namespace kelvarn::PromotionPictureView {

namespace {

QCoro::Task<void> loadInto(QPointer<QObject> receiver, QString image,
                           std::function<void(const QPixmap&)> done) {
    const std::optional<QByteArray> bytes = co_await loadPromotionPicture(image);
    // The QPointer becomes null if the receiver was destroyed during the await, so done is
    // skipped.
    if (!receiver)
        co_return;
    QPixmap picture;
    if (bytes)
        picture.loadFromData(*bytes);
    done(picture);
}

} // namespace

void load(QObject* receiver, const QString& image, std::function<void(const QPixmap&)> done) {
    loadInto(QPointer<QObject>(receiver), image, std::move(done));
}

void drawCovering(QPainter& painter, const QRectF& target, const QPixmap& picture) {
    const QSizeF size =
        QSizeF(picture.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    // Example: a 400×200 picture in a 100×100 target scales to 200×100, giving a source at x 100,
    // y 0, 200 wide and 200 high, which is the picture's middle square.
    const QRectF source((size.width() - target.width()) / 2 * picture.width() / size.width(),
                        (size.height() - target.height()) / 2 * picture.height() / size.height(),
                        target.width() * picture.width() / size.width(),
                        target.height() * picture.height() / size.height());
    painter.drawPixmap(target, picture, source);
}

} // namespace kelvarn::PromotionPictureView
