#include "storage/WorkspaceFiles.h"

#include "storage/StoragePaths.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace kelvarn {

namespace {

// A write-ahead log or rollback journal left beside a database holds committed rows (or the undo
// of a torn write) and belongs to it.
const QStringList& companionSuffixes() {
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-journal")};
    return suffixes;
}

} // namespace

std::optional<FileSystemError> moveLegacyDatabase(const QString& uid, const QString& target) {
    if (QFile::exists(target))
        return std::nullopt;
    for (const QString& source :
         {StoragePaths::legacyUserDatabaseFile(uid), StoragePaths::legacyDatabaseFile()}) {
        if (!QFile::exists(source))
            continue;
        // The companions go first: until the file itself has moved, a retry finds it again. If
        // the file cannot follow them, they go back, for a log beside a database that is not its
        // own would be replayed into it.
        QStringList moved;
        const auto failed = [&](const QString& from, const QString& to) {
            for (const QString& suffix : std::as_const(moved))
                QFile::rename(target + suffix, source + suffix);
            return FileSystemError::cannotMove(from, to);
        };
        for (const QString& suffix : companionSuffixes()) {
            if (!QFile::exists(source + suffix))
                continue;
            if (!QFile::rename(source + suffix, target + suffix))
                return failed(source + suffix, target + suffix);
            moved.append(suffix);
        }
        if (!QFile::rename(source, target))
            return failed(source, target);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<FileSystemError> removeFolderContents(const QString& folder,
                                                    const QString& keptName) {
    // The standard library rather than QDir: a directory listing of Qt leaves out names that
    // are not valid in the system's encoding, and such a file would stay behind unnoticed.
    namespace fs = std::filesystem;
    const fs::path kept = QFileInfo(keptName).filesystemFilePath();
    std::optional<FileSystemError> failure;
    const auto failed = [&failure](const fs::path& path) {
        if (!failure)
            failure = FileSystemError::cannotRemove(QFileInfo(path).absoluteFilePath());
    };
    std::error_code listing;
    fs::directory_iterator entry(QFileInfo(folder).filesystemAbsoluteFilePath(), listing);
    for (; !listing && entry != fs::directory_iterator(); entry.increment(listing)) {
        if (entry->path().filename() == kept)
            continue;
        std::error_code removal;
        fs::remove_all(entry->path(), removal);
        if (removal)
            failed(entry->path());
    }
    if (listing)
        failed(QFileInfo(folder).filesystemAbsoluteFilePath());
    return failure;
}

} // namespace kelvarn
