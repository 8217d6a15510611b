#include "storage/WorkspaceRegistry.h"

#include "storage/ArgumentError.h"
#include "storage/Database.h"
#include "storage/FileSystemError.h"
#include "storage/OperationQueue.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceFiles.h"
#include "storage/WorkspaceLock.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvarn {

namespace {

constexpr int registryVersion = 1;

OperationQueue& writeQueue() {
    static OperationQueue queue;
    return queue;
}

QCoro::Task<std::shared_ptr<Database>> openRegistry(const QString& uid) {
    const QString path = StoragePaths::registryFile(uid);
    auto db = co_await Database::open(path);
    co_await db->transaction([](SqlConnection& c) {
        if (c.userVersion() < registryVersion) {
            c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS workspaces (id TEXT PRIMARY KEY, "
                                  "name TEXT NOT NULL, created_at INTEGER NOT NULL, "
                                  "last_opened_at INTEGER NOT NULL DEFAULT 0)"));
            c.setUserVersion(registryVersion);
        }
        // Registries made before the settings table existed gain it on their next open.
        c.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    });
    co_return db;
}

// Runs job on a freshly opened registry and closes it; on failure the handle closes as it goes.
template <typename Job>
auto onRegistry(QString uid, Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>> {
    const auto db = co_await openRegistry(uid);
    if constexpr (std::is_void_v<std::invoke_result_t<Job&, SqlConnection&>>) {
        co_await db->transaction(std::move(job));
        co_await db->close();
    } else {
        auto result = co_await db->transaction(std::move(job));
        co_await db->close();
        co_return result;
    }
}

} // namespace

QString newWorkspaceId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    auto* bytes = reinterpret_cast<unsigned char*>(words);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(bytes), 16).toHex();
    return QString::fromLatin1(hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' +
                               hex.mid(16, 4) + '-' + hex.mid(20));
}

QString defaultWorkspaceName(qint64 msecsSinceEpoch) {
    return QStringLiteral("工作空间 ") + QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch)
                                             .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QCoro::Task<QList<Workspace>> listWorkspaces(QString uid) {
    co_return co_await onRegistry(uid, [](SqlConnection& c) {
        auto select =
            c.prepare(QStringLiteral("SELECT id, name, created_at, last_opened_at FROM workspaces "
                                     "ORDER BY last_opened_at DESC, created_at DESC"));
        QList<Workspace> workspaces;
        while (select.step())
            workspaces.append(
                {select.text(0), select.text(1), select.integer(2), select.integer(3)});
        return workspaces;
    });
}

QCoro::Task<Workspace> createWorkspace(QString uid, QString name) {
    const auto turn = co_await writeQueue().nextTurn();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Workspace workspace{newWorkspaceId(), name.trimmed(), now, now};
    if (workspace.name.isEmpty())
        workspace.name = defaultWorkspaceName(now);
    const QString folder = StoragePaths::workspaceFolder(uid, workspace.id);
    const QString databaseFile = StoragePaths::workspaceDatabaseFile(uid, workspace.id);

    // The folder comes before the row, so a folder that cannot be made leaves no workspace
    // behind in the list.
    auto makeFolder = [folder] {
        return QDir().mkpath(folder);
    };
    if (!co_await QtConcurrent::run(std::move(makeFolder)))
        throw FileSystemError::cannotCreate(folder);

    auto insert = [workspace](SqlConnection& c) {
        auto count = c.prepare(QStringLiteral("SELECT COUNT(*) AS c FROM workspaces"));
        count.step();
        const bool empty = count.integer(0) == 0;
        c.prepare(QStringLiteral("INSERT INTO workspaces (id, name, created_at, last_opened_at) "
                                 "VALUES (?, ?, ?, ?)"))
            .bind(1, workspace.id)
            .bind(2, workspace.name)
            .bind(3, workspace.createdAt)
            .bind(4, workspace.lastOpenedAt)
            .exec();
        return empty;
    };
    const bool wasFirst = co_await onRegistry(uid, std::move(insert));
    if (wasFirst) {
        auto moveLegacy = [uid, databaseFile] {
            return moveLegacyDatabase(uid, databaseFile);
        };
        const auto failure = co_await QtConcurrent::run(std::move(moveLegacy));
        if (failure)
            throw *failure;
    }
    co_return workspace;
}

QCoro::Task<void> retitleWorkspace(QString uid, QString id, QString name) {
    const auto turn = co_await writeQueue().nextTurn();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw ArgumentError(QStringLiteral("工作空间名称不能为空"));
    StoragePaths::checkWorkspaceId(id);
    auto rename = [id, trimmed](SqlConnection& c) {
        c.prepare(QStringLiteral("UPDATE workspaces SET name = ? WHERE id = ?"))
            .bind(1, trimmed)
            .bind(2, id)
            .exec();
    };
    co_await onRegistry(uid, std::move(rename));
}

QCoro::Task<bool> deleteWorkspace(QString uid, QString id) {
    const auto turn = co_await writeQueue().nextTurn();
    const QString folder = StoragePaths::workspaceFolder(uid, id);
    // The lock is held until the row and the data are gone: another process that listed the
    // workspace a moment ago and claims it now must not start work in a folder about to vanish.
    // Should the deletion fail, the lock goes with its last reference.
    const auto lock = co_await tryLockWorkspaceDir(folder);
    if (!lock)
        co_return false;
    auto deleteRow = [id](SqlConnection& c) {
        c.prepare(QStringLiteral("DELETE FROM workspaces WHERE id = ?")).bind(1, id).exec();
    };
    co_await onRegistry(uid, std::move(deleteRow));
    // The lock file is the folder's last entry and goes with the release (Windows deletes no file
    // that is still locked). A claim that comes after it finds an empty folder that is its own; the
    // folder itself is removed only if nobody has locked it anew meanwhile.
    auto deleteData = [folder, lock] {
        auto failure = removeFolderContents(folder, QFileInfo(lock->path()).fileName());
        releaseWorkspaceLock(*lock);
        QDir().rmdir(folder);
        return failure;
    };
    const auto failure = co_await QtConcurrent::run(std::move(deleteData));
    if (failure)
        throw *failure;
    co_return true;
}

QCoro::Task<void> touchWorkspace(QString uid, QString id) {
    const auto turn = co_await writeQueue().nextTurn();
    StoragePaths::checkWorkspaceId(id);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto touch = [id, now](SqlConnection& c) {
        c.prepare(QStringLiteral("UPDATE workspaces SET last_opened_at = ? WHERE id = ?"))
            .bind(1, now)
            .bind(2, id)
            .exec();
    };
    co_await onRegistry(uid, std::move(touch));
}

QCoro::Task<bool> getSkipWorkspacePicker(QString uid) {
    co_return co_await onRegistry(uid, [](SqlConnection& c) {
        auto select = c.prepare(QStringLiteral(
            "SELECT value FROM settings WHERE key = 'skip_workspace_picker' LIMIT 1"));
        return select.step() && select.text(0) == QStringLiteral("1");
    });
}

QCoro::Task<void> setSkipWorkspacePicker(QString uid, bool skip) {
    const auto turn = co_await writeQueue().nextTurn();
    co_await onRegistry(uid, [skip](SqlConnection& c) {
        c
            .prepare(QStringLiteral(
                "INSERT OR REPLACE INTO settings (key, value) VALUES ('skip_workspace_picker', ?)"))
            .bind(1, skip ? QStringLiteral("1") : QStringLiteral("0"))
            .exec();
    });
}

} // namespace kelvarn
