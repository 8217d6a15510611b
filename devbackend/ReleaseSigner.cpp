#include "ReleaseSigner.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

namespace kelvarn::devbackend {
namespace {

// The development release key. It is public on purpose: it only ever signs the stand-in's sample
// releases, and a release build refuses its public half.
constexpr char developmentReleaseKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIJ0msbBfBiDXyvIlHe6kTK3uOwfOTEcNgdHSVDUDrH94\n"
    "-----END PRIVATE KEY-----\n";

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using PrivateKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

} // namespace

QByteArray signReleaseArchive(const QString& archivePath) {
    QFile archive(archivePath);
    QCryptographicHash digest(QCryptographicHash::Sha512);
    if (!archive.open(QIODevice::ReadOnly) || !digest.addData(&archive))
        throw std::runtime_error("cannot read " + archivePath.toStdString());
    const QByteArray message = digest.result();

    Bio pem(BIO_new_mem_buf(developmentReleaseKey, -1), &BIO_free);
    PrivateKey key(pem ? PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, nullptr) : nullptr,
                   &EVP_PKEY_free);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    std::size_t length = static_cast<std::size_t>(signature.size());
    if (!key || !context ||
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()),
                       static_cast<std::size_t>(message.size())) != 1)
        throw std::runtime_error("cannot sign " + archivePath.toStdString());
    signature.truncate(static_cast<qsizetype>(length));
    return signature.toBase64();
}

} // namespace kelvarn::devbackend
