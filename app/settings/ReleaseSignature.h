#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvarn {

// A release archive is published with a detached signature: the Base64 text of the Ed25519
// signature over the SHA-512 digest of the whole archive file (the digest lets a large archive be
// hashed in pieces). With OpenSSL's tools:
//   openssl dgst -sha512 -binary release.zip > release.digest
//   openssl pkeyutl -sign -rawin -inkey release-key.pem -in release.digest | base64 -w0
//
// Returns the reason for refusal, or nothing when the signature over the archive holds under the
// public key (Base64 of its 32 raw bytes; the build constant in the application).
std::optional<QString> archiveSignatureProblem(const QString& archivePath,
                                               const QByteArray& signatureBase64,
                                               const QByteArray& publicKeyBase64);

} // namespace kelvarn
