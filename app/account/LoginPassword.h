#pragma once

#include <QString>

namespace kelvarn {

// The login password as the backend takes it: RSA-OAEP (SHA-256 for the hash and for MGF1, empty
// label) under the server's public key, in padded standard Base64. The key may come as bare
// Base64 or as PEM, holding either an X.509 SubjectPublicKeyInfo or a PKCS#1 RSA public key.
// Throws std::runtime_error with the key parser's message when the key cannot be used.
QString encipherLoginPassword(const QString& publicKey, const QString& password);

// A bare key text wrapped as a PEM public key; a text that already holds a PEM begin line is
// returned unchanged.
QString pemPublicKey(const QString& publicKey);

} // namespace kelvarn
