/*
 * Decodes optional Base64 text into a pixmap that stays null when absent or unreadable.
 */
#include "ui/Base64Picture.h"

namespace kelvarn {

QPixmap pictureFromBase64(const std::optional<QString>& base64) {
    QPixmap picture;
    if (base64)
        picture.loadFromData(QByteArray::fromBase64(base64->toLatin1()));
    return picture;
}

} // namespace kelvarn
