/*
 * Checks a downloaded archive against a detached Ed25519 signature with OpenSSL, returning nothing
 * when the signature holds and a message for the user otherwise. The key and the signature arrive
 * as base64 and must decode to exactly 32 and 64 bytes. The archive is hashed with SHA-512, and
 * that digest, not the file itself, is the message the signature must cover.
 */
#include "settings/ReleaseSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace kelvarn {

namespace {

constexpr qsizetype ed25519KeyBytes = 32;
constexpr qsizetype ed25519SignatureBytes = 64;

using PublicKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::optional<QByteArray> decodeBase64(const QByteArray& text) {
    // Whitespace around the text, such as a trailing newline in a signature file, is trimmed,
    // while any invalid character rejects the whole text.
    auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

std::optional<QString> archiveSignatureProblem(const QString& archivePath,
                                               const QByteArray& signatureBase64,
                                               const QByteArray& publicKeyBase64) {
    const auto keyBytes = decodeBase64(publicKeyBase64);
    if (!keyBytes || keyBytes->size() != ed25519KeyBytes)
        return QStringLiteral("更新公钥无效");
    const auto signature = decodeBase64(signatureBase64);
    if (!signature || signature->size() != ed25519SignatureBytes)
        return QStringLiteral("更新包签名格式无效");

    QFile archive(archivePath);
    QCryptographicHash digest(QCryptographicHash::Sha512);
    // addData(QIODevice*) reads the open archive through to its end; a read failure gives the
    // file's error text.
    if (!archive.open(QIODevice::ReadOnly) || !digest.addData(&archive))
        return QStringLiteral("无法读取更新包 %1: %2").arg(archivePath, archive.errorString());
    const QByteArray message = digest.result();

    PublicKey key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(keyBytes->constData()),
                                    static_cast<std::size_t>(keyBytes->size())),
        &EVP_PKEY_free);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest algorithm, so the digest type passed to the init is null.
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return QStringLiteral("无法校验更新包签名");
    // A one-shot verify over the whole message; any result other than 1, errors included, counts
    // as a failed check.
    const int verified = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature->constData()),
        static_cast<std::size_t>(signature->size()),
        reinterpret_cast<const unsigned char*>(message.constData()),
        static_cast<std::size_t>(message.size()));
    if (verified != 1)
        return QStringLiteral("更新包签名校验失败");
    return std::nullopt;
}

} // namespace kelvarn
