#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvarn {

// The cipher of the sensitive-word texts kept in the shared database and in the packaged word
// list: AES-192-CBC with PKCS#7 padding, the key assembled from two build constants and its first
// 16 bytes as the initialisation vector. Stored values are the Base64 text of the ciphertext.
class StoredTextCipher {
public:
    static QByteArray encipher(const QByteArray& plain);
    // Nothing when the bytes are not a well-padded ciphertext under this key.
    static std::optional<QByteArray> decipher(const QByteArray& cipherBytes);

    // The form a value takes in the database: unchanged when it already deciphers (so storing
    // twice never double-enciphers), otherwise the Base64 of its ciphertext.
    static QString toStored(const QString& value);
    // A stored value read back; a value that does not decipher was stored plainly and is used as
    // it is.
    static QString fromStored(const QString& stored);

private:
    static std::optional<QString> decipherStored(const QString& stored);
};

} // namespace kelvarn
