#include "ReleaseShelf.h"

#include "JsonFile.h"
#include "ReleaseSigner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <zip.h>

#include <stdexcept>

namespace kelvarn::devbackend {
namespace {

QString archiveName(const QString& versionName) {
    return QStringLiteral("kelvarn-") + versionName + QStringLiteral(".zip");
}

void addFile(zip_t* archive, const char* name, const QByteArray& content) {
    // libzip keeps the pointer until the archive is closed; the caller's buffers outlive it.
    zip_source_t* source = zip_source_buffer(archive, content.constData(),
                                             static_cast<zip_uint64_t>(content.size()), 0);
    if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        throw std::runtime_error("cannot add to the sample release archive");
    }
}

// A small archive with a nested folder and a Chinese file name, enough to exercise download,
// unpacking and copying.
void writeSampleArchive(const QString& path, const QString& versionName) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path.toStdString());
    const QByteArray readme =
        QStringLiteral("Kelvarn %1 sample release\n").arg(versionName).toUtf8();
    const QByteArray notes = QByteArrayLiteral("Release notes of the local stand-in backend.\n");
    zip_dir_add(archive, "docs", ZIP_FL_ENC_UTF_8);
    addFile(archive, "README.txt", readme);
    addFile(archive, "docs/CHANGES.txt", notes);
    addFile(archive, "docs/说明.txt", notes);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

} // namespace

ReleaseShelf::ReleaseShelf(const QString& stateDir)
    : releaseFile_(QDir(stateDir).filePath(QStringLiteral("release.json")))
    , releaseDir_(QDir(stateDir).filePath(QStringLiteral("release"))) {
    release_ = loadOrCreateJson(
        releaseFile_, {{QStringLiteral("VerCode"), 403},
                       {QStringLiteral("VerMinCode"), QStringLiteral("0")},
                       {QStringLiteral("VerName"), QStringLiteral("4.0.3")},
                       {QStringLiteral("VerDesc"), QStringLiteral("修复已知问题，优化用户体验")},
                       {QStringLiteral("VerUrl"), QString()}});
    prepareArchive();
}

void ReleaseShelf::publish(int versionCode, const QString& versionName, int minimumVersionCode) {
    release_.insert(QStringLiteral("VerCode"), versionCode);
    release_.insert(QStringLiteral("VerName"), versionName);
    release_.insert(QStringLiteral("VerMinCode"), QString::number(minimumVersionCode));
    saveJson(releaseFile_, release_);
    prepareArchive();
}

void ReleaseShelf::prepareArchive() const {
    QDir().mkpath(releaseDir_);
    const QString versionName = release_.value(QStringLiteral("VerName")).toString();
    const QString archive = QDir(releaseDir_).filePath(archiveName(versionName));
    if (!QFileInfo::exists(archive))
        writeSampleArchive(archive, versionName);
    // Signed afresh at each start, so that an archive put in place by hand is served signed too.
    QFile signature(archive + QStringLiteral(".sig"));
    if (!signature.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !signature.write(signReleaseArchive(archive)) || !signature.flush())
        throw std::runtime_error("cannot write " + signature.fileName().toStdString());
}

QJsonObject ReleaseShelf::versionInfo(const QString& baseUrl) const {
    QJsonObject info = release_;
    if (info.value(QStringLiteral("VerUrl")).toString().isEmpty()) {
        const QString name = archiveName(info.value(QStringLiteral("VerName")).toString());
        // The client asks for the ".zip" of an ".exe" address.
        info.insert(QStringLiteral("VerUrl"), baseUrl + QStringLiteral("/download/") +
                                                  name.chopped(4) + QStringLiteral(".exe"));
    }
    return info;
}

int ReleaseShelf::minimumVersionCode() const {
    return release_.value(QStringLiteral("VerMinCode")).toVariant().toString().toInt();
}

std::optional<QString> ReleaseShelf::archiveFor(const QString& fileName) const {
    static const QRegularExpression safeName(QStringLiteral(R"(^[A-Za-z0-9._-]+\.zip(\.sig)?$)"));
    if (!safeName.match(fileName).hasMatch() || fileName.contains(QStringLiteral("..")))
        return std::nullopt;
    const QString path = QDir(releaseDir_).filePath(fileName);
    return QFileInfo::exists(path) ? std::optional<QString>(path) : std::nullopt;
}

} // namespace kelvarn::devbackend
