#pragma once

#include <QString>

namespace kelvarn {

// Where every file of the local storage lives, below the application-support folder. User ids
// come from the backend's login reply and workspace ids from the registry file, so both are
// checked before they become part of a path: a refused id throws ArgumentError.
namespace StoragePaths {

QString registryFolder();
QString registryFile(const QString& uid);
QString userFolder(const QString& uid);
QString workspaceFolder(const QString& uid, const QString& workspaceId);
QString workspaceDatabaseFile(const QString& uid, const QString& workspaceId);
QString sharedDatabaseFile();
QString legacyUserDatabaseFile(const QString& uid);
QString legacyDatabaseFile();
QString lockFileIn(const QString& folder);

// Throws ArgumentError unless uid is safe as a piece of a file name.
void checkUserId(const QString& uid);
// Throws ArgumentError unless id has the form of the ids this program makes (lowercase UUID v4).
void checkWorkspaceId(const QString& id);

} // namespace StoragePaths

} // namespace kelvarn
