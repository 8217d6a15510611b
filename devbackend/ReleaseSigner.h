#pragma once

#include <QByteArray>
#include <QString>

namespace kelvarn::devbackend {

// Signs a release archive with the development release key, whose public half is the default of
// the application's release public key: the Base64 text of the Ed25519 signature over the
// archive's SHA-512 digest, as the release tooling publishes it beside the archive.
QByteArray signReleaseArchive(const QString& archivePath);

} // namespace kelvarn::devbackend
