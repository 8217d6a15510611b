#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvarn {

// The text of a reply that a registry sent in a legacy encoding: ISO-2022-JP (told by its
// escape sequences), EUC-JP, EUC-KR or Big5 (the one the bytes are valid in and whose script
// they spell), else Latin-1 for a reply with stray high bytes. None when the reply is UTF-8, or
// mostly UTF-8 with a few malformed bytes: then UTF-8 decoding stands.
std::optional<QString> decodeLegacyReply(const QByteArray& bytes);

} // namespace kelvarn
