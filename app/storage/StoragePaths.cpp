/*
 * Builds every local storage path from appDataDir() and fixed names. Any function that takes a
 * user id or workspace id checks it first, so a refused id throws ArgumentError before a path
 * exists. workspaceDatabaseFile relies on workspaceFolder, which checks the workspace id and then
 * goes through userFolder, which checks the user id.
 */
#include "storage/StoragePaths.h"

#include "storage/AppDataDir.h"
#include "storage/ArgumentError.h"

#include <QDir>
#include <QRegularExpression>

namespace kelvarn::StoragePaths {

// An empty id is refused, and so is ".." anywhere in the id. For example, "alice" passes, while
// "a/b", "c:x" and "a..b" all throw.
void checkUserId(const QString& uid) {
    // Separators, "..", a drive or stream colon and control characters could all point a path
    // somewhere else than the user's own folder.
    const bool unsafe = uid.isEmpty() || uid.contains(u'/') || uid.contains(u'\\') ||
                        uid.contains(u':') || uid.contains(QStringLiteral("..")) ||
                        std::any_of(uid.cbegin(), uid.cend(), [](QChar c) {
                            // This catches control characters below 0x20 and DEL.
                            return c.unicode() < 0x20 || c.unicode() == 0x7f;
                        });
    if (unsafe)
        throw ArgumentError(QStringLiteral("无效的用户标识"));
}

void checkWorkspaceId(const QString& id) {
    // The pattern accepts only the lowercase 8-4-4-4-12 hex form, with version digit 4 and a
    // variant digit of 8, 9, a or b. An uppercase id throws. The expression is static, so it is
    // compiled once.
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    if (!form.match(id).hasMatch())
        throw ArgumentError(QStringLiteral("无效的工作空间标识"));
}

QString registryFolder() {
    return QDir(appDataDir()).filePath(QStringLiteral("workspaces"));
}

QString registryFile(const QString& uid) {
    checkUserId(uid);
    return QDir(registryFolder()).filePath(uid + QStringLiteral("_workspaces.sqlite"));
}

QString userFolder(const QString& uid) {
    checkUserId(uid);
    // For example, uid "42" maps to "user_dbs/uid_42" under the application-support folder.
    return QDir(appDataDir()).filePath(QStringLiteral("user_dbs/uid_") + uid);
}

QString workspaceFolder(const QString& uid, const QString& workspaceId) {
    checkWorkspaceId(workspaceId);
    return QDir(userFolder(uid)).filePath(QStringLiteral("ws_") + workspaceId);
}

QString workspaceDatabaseFile(const QString& uid, const QString& workspaceId) {
    return QDir(workspaceFolder(uid, workspaceId)).filePath(QStringLiteral("whois.sqlite"));
}

QString sharedDatabaseFile() {
    return QDir(appDataDir()).filePath(QStringLiteral("global_shared.db"));
}

QString legacyUserDatabaseFile(const QString& uid) {
    checkUserId(uid);
    // The older per-user file sits directly in user_dbs, next to the uid_ folders rather than
    // inside one.
    return QDir(appDataDir()).filePath(QStringLiteral("user_dbs/uid_%1_whois.sqlite").arg(uid));
}

QString legacyDatabaseFile() {
    return QDir(appDataDir()).filePath(QStringLiteral("whois.sqlite"));
}

// The folder passed in is not checked here.
QString lockFileIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".workspace_lock"));
}

} // namespace kelvarn::StoragePaths
