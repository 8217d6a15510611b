#include "account/LoginPassword.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace kelvarn {

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct OpenSslFree {
    void operator()(void* memory) const { OPENSSL_free(memory); }
};
using KeyPointer = std::unique_ptr<EVP_PKEY, KeyFree>;

// The newest OpenSSL error as text, with what we were doing in front of it.
[[noreturn]] void fail(const char* doing) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = doing;
    if (code != 0) {
        char reason[256] = {};
        ERR_error_string_n(code, reason, sizeof reason);
        text += ": ";
        text += reason;
    }
    throw std::runtime_error(text);
}

// The DER body of the first PEM block in pem, whatever its label says: services label PKCS#1
// keys "PUBLIC KEY" as often as not, so the body decides the form, not the label.
QByteArray pemBody(const QByteArray& pem) {
    std::unique_ptr<BIO, BioFree> input(
        BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!input)
        fail("cannot read the public key");
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    if (PEM_read_bio(input.get(), &name, &header, &data, &length) != 1)
        fail("cannot parse the public key PEM");
    const std::unique_ptr<char, OpenSslFree> ownedName(name);
    const std::unique_ptr<char, OpenSslFree> ownedHeader(header);
    const std::unique_ptr<unsigned char, OpenSslFree> ownedData(data);
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// An RSA key from a SubjectPublicKeyInfo or, failing that, from a PKCS#1 RSAPublicKey.
KeyPointer rsaKeyFrom(const QByteArray& der) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    const unsigned char* cursor = bytes;
    KeyPointer key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size())));
    if (!key) {
        ERR_clear_error();
        cursor = bytes;
        key.reset(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size())));
    }
    if (!key)
        fail("the public key is neither an X.509 nor a PKCS#1 RSA key");
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        throw std::runtime_error("the public key is not an RSA key");
    return key;
}

} // namespace

QString pemPublicKey(const QString& publicKey) {
    if (publicKey.contains(QStringLiteral("-----BEGIN")))
        return publicKey;
    return QStringLiteral("-----BEGIN PUBLIC KEY-----\n") + publicKey +
           QStringLiteral("\n-----END PUBLIC KEY-----");
}

QString encipherLoginPassword(const QString& publicKey, const QString& password) {
    const KeyPointer key = rsaKeyFrom(pemBody(pemPublicKey(publicKey).toUtf8()));
    const std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    // The OAEP seed comes from OpenSSL's default random generator, a CSPRNG seeded by the OS.
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha256()) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha256()) != 1)
        fail("cannot set up RSA-OAEP");
    const QByteArray plain = password.toUtf8();
    const auto* input = reinterpret_cast<const unsigned char*>(plain.constData());
    std::size_t size = 0;
    if (EVP_PKEY_encrypt(context.get(), nullptr, &size, input,
                         static_cast<std::size_t>(plain.size())) != 1)
        fail("cannot encipher the password");
    QByteArray cipher(static_cast<qsizetype>(size), '\0');
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &size,
                         input, static_cast<std::size_t>(plain.size())) != 1)
        fail("cannot encipher the password");
    cipher.truncate(static_cast<qsizetype>(size));
    return QString::fromLatin1(cipher.toBase64());
}

} // namespace kelvarn
