#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelvarn::devbackend {

// The release the version service offers, from release.json of the state folder, with its
// downloadable archive under release/ (a small sample archive is made when it is missing) and the
// archive's detached signature beside it (".zip.sig", made with the development release key).
class ReleaseShelf {
public:
    explicit ReleaseShelf(const QString& stateDir);

    // VerCode, VerMinCode, VerName, VerUrl, VerDesc; a VerUrl left empty in the file points at
    // this server's download of the archive.
    QJsonObject versionInfo(const QString& baseUrl) const;
    int minimumVersionCode() const;
    // Offers another release from now on (kept in release.json, with its archive made when it is
    // missing), e.g. one that every older client must install before it may log in.
    void publish(int versionCode, const QString& versionName, int minimumVersionCode);
    // The archive or signature file for a requested download name, when it is one of ours.
    std::optional<QString> archiveFor(const QString& fileName) const;

private:
    // The archive of the current release, made when missing and signed afresh.
    void prepareArchive() const;

    QString releaseFile_;
    QString releaseDir_;
    QJsonObject release_;
};

} // namespace kelvarn::devbackend
