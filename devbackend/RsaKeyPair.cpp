#include "RsaKeyPair.h"

#include <QFile>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace kelvarn::devbackend {
namespace {

constexpr int keyBits = 2048;

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using BioPtr = std::unique_ptr<BIO, BioDeleter>;
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, ContextDeleter>;

EVP_PKEY* readKey(const QByteArray& pem) {
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    if (!key)
        throw std::runtime_error("unreadable private key");
    return key;
}

QByteArray writeKey(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("cannot encode private key");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

} // namespace

void RsaKeyPair::KeyDeleter::operator()(evp_pkey_st* key) const {
    EVP_PKEY_free(key);
}

RsaKeyPair RsaKeyPair::loadOrCreate(const QString& pemPath) {
    QFile file(pemPath);
    if (file.open(QIODevice::ReadOnly))
        return RsaKeyPair(readKey(file.readAll()));

    EVP_PKEY* key = EVP_RSA_gen(keyBits);
    if (!key)
        throw std::runtime_error("cannot generate RSA key");
    RsaKeyPair pair(key);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + pemPath.toStdString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(writeKey(key));
    return pair;
}

QString RsaKeyPair::publicKeyBase64() const {
    unsigned char* der = nullptr;
    const int size = i2d_PUBKEY(key_.get(), &der);
    if (size <= 0)
        throw std::runtime_error("cannot encode public key");
    const QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray RsaKeyPair::decrypt(const QString& base64Ciphertext) const {
    const auto decoded = QByteArray::fromBase64Encoding(base64Ciphertext.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::runtime_error("ciphertext is not Base64");
    const QByteArray& cipher = *decoded;
    ContextPtr context(EVP_PKEY_CTX_new(key_.get(), nullptr));
    if (!context || EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha256()) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha256()) != 1)
        throw std::runtime_error("cannot prepare RSA-OAEP");
    const auto* input = reinterpret_cast<const unsigned char*>(cipher.constData());
    std::size_t plainSize = 0;
    if (EVP_PKEY_decrypt(context.get(), nullptr, &plainSize, input,
                         static_cast<std::size_t>(cipher.size())) != 1)
        throw std::runtime_error("cannot decipher password");
    QByteArray plain(static_cast<qsizetype>(plainSize), '\0');
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &plainSize,
                         input, static_cast<std::size_t>(cipher.size())) != 1)
        throw std::runtime_error("cannot decipher password");
    plain.truncate(static_cast<qsizetype>(plainSize));
    return plain;
}

} // namespace kelvarn::devbackend
