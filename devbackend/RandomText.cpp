#include "RandomText.h"

#include <QByteArray>
#include <openssl/rand.h>

#include <stdexcept>

namespace kelvarn::devbackend {
namespace {

QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("secure random source failed");
    return bytes;
}

} // namespace

QString randomHex(int bytes) {
    return QString::fromLatin1(randomBytes(bytes).toHex());
}

QString randomFrom(const QString& alphabet, int length) {
    const QByteArray bytes = randomBytes(length);
    QString text;
    text.reserve(length);
    // The alphabets are short, so the bias of a plain modulo is negligible for a stand-in.
    for (const char byte : bytes)
        text += alphabet.at(static_cast<unsigned char>(byte) % alphabet.size());
    return text;
}

} // namespace kelvarn::devbackend
