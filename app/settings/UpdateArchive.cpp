/*
 * Unpacks a release ZIP with libzip under entry-count and size limits. extractUpdateArchive opens
 * the archive and has checkDeclaredSize sum the sizes the entries declare. It then empties and
 * recreates the target folder and walks the entries in index order, skipping names that resolve
 * outside it. Names ending in '/' become folders, and files are streamed through writeEntry, which
 * charges every inflated byte to one shared allowance. Any failure throws through failUpdate, and
 * the unique_ptr wrappers release the archive and entry handles on the way out.
 */
#include "settings/UpdateArchive.h"

#include "settings/UpdateFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace kelvarn {

namespace {

using ZipArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipEntry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// cleanPath folds '.' and '..' segments, so the containment test and the write resolve to the same
// path; e.g. root /t and entry a/../../x give /x.
QString targetOf(const QString& dir, const QString& entryName) {
    return QDir::cleanPath(QDir(dir).filePath(entryName));
}

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        failUpdate(QStringLiteral("cannot create folder %1").arg(path));
}

QString tooLarge(const ArchiveLimits& limits) {
    return QStringLiteral("更新包解压后超过 %1 字节").arg(limits.maxTotalBytes);
}

// The declared sizes, checked before anything is written.
void checkDeclaredSize(zip_t* archive, zip_int64_t count, const ArchiveLimits& limits) {
    if (count < 0)
        failUpdate(QStringLiteral("cannot read the archive's entries"));
    if (count > limits.maxEntries)
        failUpdate(QStringLiteral("更新包的条目超过 %1 个").arg(limits.maxEntries));
    // The unsigned running sum is checked after each entry, so the loop stops at the first entry
    // that pushes it past the limit.
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            failUpdate(QStringLiteral("cannot read the archive's entries"));
        declared += stat.size;
        if (declared > static_cast<zip_uint64_t>(limits.maxTotalBytes))
            failUpdate(tooLarge(limits));
    }
}

// Writes one entry, counting what it inflates to against the bytes still allowed.
void writeEntry(zip_t* archive, zip_uint64_t index, const QString& target, qint64& allowed,
                const ArchiveLimits& limits) {
    ZipEntry entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry)
        failUpdate(QStringLiteral("cannot read %1: %2")
                       .arg(target, QString::fromUtf8(zip_strerror(archive))));
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failUpdate(QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
    // Each 64 KiB chunk is charged to allowed before it is written, so an entry that inflates
    // beyond its declared size is stopped within one chunk of the limit.
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0)
            failUpdate(QStringLiteral("cannot unpack %1").arg(target));
        if (read == 0)
            break;
        allowed -= read;
        if (allowed < 0)
            failUpdate(tooLarge(limits));
        if (file.write(buffer, read) != read)
            failUpdate(QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
    }
}

} // namespace

bool isInsideFolder(const QString& dir, const QString& entryName) {
    const QString root = QDir::cleanPath(QDir(dir).absolutePath());
    const QString target = targetOf(root, entryName);
    // The trailing '/' stops a sibling such as /t2 from passing for /t. It also makes the root
    // itself, reached by an entry such as '.', count as outside.
    return target.startsWith(root + u'/');
}

void extractUpdateArchive(const QString& archivePath, const QString& targetDir,
                          ArchiveLimits limits) {
    int error = 0;
    ZipArchive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error),
                       &zip_discard);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        failUpdate(QStringLiteral("cannot open archive %1: %2").arg(archivePath, reason));
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    checkDeclaredSize(archive.get(), count, limits);
    const QString root = QDir::cleanPath(QDir(targetDir).absolutePath());
    // Emptying comes only after the declared sizes pass, so an archive refused there leaves an
    // earlier folder untouched.
    if (QFileInfo::exists(root) && !QDir(root).removeRecursively())
        failUpdate(QStringLiteral("cannot empty folder %1").arg(root));
    makeFolder(root);
    qint64 allowed = limits.maxTotalBytes;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            continue;
        const QString name = QString::fromUtf8(rawName);
        if (!isInsideFolder(root, name))
            continue;
        const QString target = targetOf(root, name);
        if (name.endsWith(u'/')) {
            makeFolder(target);
            continue;
        }
        makeFolder(QFileInfo(target).absolutePath());
        writeEntry(archive.get(), index, target, allowed, limits);
    }
}

} // namespace kelvarn
