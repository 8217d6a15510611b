#pragma once

#include <QPixmap>
#include <QString>

#include <optional>

namespace kelvarn {

// The picture a backend sent as Base64 text (a captcha); null when none came or it is unreadable.
QPixmap pictureFromBase64(const std::optional<QString>& base64);

} // namespace kelvarn
