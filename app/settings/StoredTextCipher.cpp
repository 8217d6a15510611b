/*
 * Wraps OpenSSL's AES-192-CBC for the stored word texts and adds a Base64 layer on top. runCipher
 * does one encrypt or decrypt pass with a fresh context. encipher and decipher expose that pass on
 * raw bytes. toStored and fromStored work on the Base64 text kept in storage, and both call
 * decipherStored to test whether a value already is ciphertext. The key is assembled on first use
 * and shared by every later call.
 */
#include "settings/StoredTextCipher.h"

#include "BuildConfig.h"

#include <openssl/evp.h>

#include <memory>

namespace kelvarn {

namespace {

constexpr int keyLength = 24;
constexpr int ivLength = 16;

const QByteArray& cipherKey() {
    // The lambda runs once in a function-local static, so the two build constants are joined on
    // the first call only. The assertion checks that they join to the 24 bytes AES-192 takes.
    static const QByteArray key = [] {
        QByteArray assembled = QByteArray(build::wordKeyA) + build::wordKeyB;
        Q_ASSERT(assembled.size() == keyLength);
        return assembled;
    }();
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass of AES-192-CBC in either direction; nothing when OpenSSL refuses (bad padding).
std::optional<QByteArray> runCipher(const QByteArray& input, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(cipherKey().constData());
    // One pointer is passed as both key and IV; OpenSSL reads only 16 IV bytes from it, which the
    // static_assert below keeps within the key's length.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_192_cbc(), nullptr, key, key, encrypt ? 1 : 0) !=
        1)
        return std::nullopt;
    static_assert(ivLength <= keyLength);

    // Padding can add up to one block on encryption, so input size plus EVP_MAX_BLOCK_LENGTH
    // always fits; truncate then trims to what was really written, e.g. 5 plain bytes become 16
    // cipher bytes.
    QByteArray output(input.size() + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int finalWritten = 0;
    // On decryption this step checks the PKCS#7 padding, so a wrong key or plain text fails here
    // unless its last block happens to decrypt to valid padding.
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    output.truncate(written + finalWritten);
    return output;
}

} // namespace

QByteArray StoredTextCipher::encipher(const QByteArray& plain) {
    // Encryption with a valid key never fails short of memory exhaustion.
    return runCipher(plain, true).value_or(QByteArray());
}

std::optional<QByteArray> StoredTextCipher::decipher(const QByteArray& cipherBytes) {
    // Empty input is refused up front, since a ciphertext always holds at least one padded block.
    if (cipherBytes.isEmpty())
        return std::nullopt;
    return runCipher(cipherBytes, false);
}

std::optional<QString> StoredTextCipher::decipherStored(const QString& stored) {
    // AbortOnBase64DecodingErrors turns any non-Base64 character into nullopt instead of skipping
    // it, so ordinary text is not half-decoded and taken for ciphertext.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto plain = decipher(*decoded);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

QString StoredTextCipher::toStored(const QString& value) {
    // The decipher test is what keeps storing idempotent; a plain value that happens to be valid
    // Base64 of a well-padded ciphertext is kept as it stands.
    if (decipherStored(value))
        return value;
    return QString::fromLatin1(encipher(value.toUtf8()).toBase64());
}

QString StoredTextCipher::fromStored(const QString& stored) {
    return decipherStored(stored).value_or(stored);
}

} // namespace kelvarn
