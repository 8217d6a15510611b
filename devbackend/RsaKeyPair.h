#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_pkey_st;

namespace kelvarn::devbackend {

// The key pair with which login passwords travel: the public half is handed out (Base64 DER,
// without PEM markers), the private half stays in the state folder and deciphers RSA-OAEP
// (SHA-256 for the digest and MGF1).
class RsaKeyPair {
public:
    // Reads the private key from `pemPath`, or creates one there (owner-only permissions).
    static RsaKeyPair loadOrCreate(const QString& pemPath);

    QString publicKeyBase64() const;
    // Throws std::runtime_error when the text is not a ciphertext of this key.
    QByteArray decrypt(const QString& base64Ciphertext) const;

private:
    struct KeyDeleter {
        void operator()(evp_pkey_st* key) const;
    };
    explicit RsaKeyPair(evp_pkey_st* key)
        : key_(key, KeyDeleter{}) {}

    std::shared_ptr<evp_pkey_st> key_;
};

} // namespace kelvarn::devbackend
