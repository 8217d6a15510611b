#pragma once

#include "storage/FileSystemError.h"

#include <QString>

#include <optional>

namespace kelvarn {

// The file steps of the workspace registry. They run on a worker thread, so they report a
// failure as a value for the caller to raise on its own thread.

// Moves a database of the older single-database layout into a user's first workspace as target:
// the per-user file if there is one, else the single file; nothing when target exists already.
std::optional<FileSystemError> moveLegacyDatabase(const QString& uid, const QString& target);

// Removes everything inside folder except the entry named keptName (the lock that guards the
// removal). Tries every entry and reports the first that stayed.
std::optional<FileSystemError> removeFolderContents(const QString& folder, const QString& keptName);

} // namespace kelvarn
