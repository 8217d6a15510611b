#pragma once

#include <QString>

namespace kelvarn {

// What a release archive may unpack to. A ZIP bomb (a few kilobytes that inflate to gigabytes,
// or millions of entries) fails before it fills the disk.
struct ArchiveLimits {
    qint64 maxEntries = 20'000;
    qint64 maxTotalBytes = 2LL * 1024 * 1024 * 1024;
};

// Unpacks a release archive (ZIP) into targetDir in archive order, creating folders as needed.
// targetDir is emptied first, so files of an earlier attempt never reach the installation. An
// entry whose target would lie outside targetDir (absolute names, "..") is skipped. Throws
// std::runtime_error when the archive cannot be read, overruns the limits (checked against the
// sizes it declares before anything is written, and against the bytes actually inflated) or a
// file cannot be written.
void extractUpdateArchive(const QString& archivePath, const QString& targetDir,
                          ArchiveLimits limits = {});

// True when the joined, cleaned path stays strictly inside dir.
bool isInsideFolder(const QString& dir, const QString& entryName);

} // namespace kelvarn
