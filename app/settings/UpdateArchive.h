#pragma once

#include <QString>

namespace kelvarn {

// Unpacks a release archive (ZIP) into targetDir in archive order, creating folders as needed.
// An entry whose target would lie outside targetDir (absolute names, "..") is skipped. Throws
// std::runtime_error when the archive cannot be read or a file cannot be written.
void extractUpdateArchive(const QString& archivePath, const QString& targetDir);

// True when the joined, cleaned path stays strictly inside dir.
bool isInsideFolder(const QString& dir, const QString& entryName);

} // namespace kelvarn
