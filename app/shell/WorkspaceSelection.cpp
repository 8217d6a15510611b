#include "shell/WorkspaceSelection.h"

#include "storage/WorkspaceClaim.h"
#include "storage/WorkspaceRegistry.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

namespace kelvarn {

QCoro::Task<std::optional<QString>> selectWorkspace(QString uid, QWidget* dialogHost) {
    QPointer<QWidget> host(dialogHost);
    QList<Workspace> workspaces = co_await listWorkspaces(uid);
    if (!host)
        co_return std::nullopt;
    QString id;
    if (workspaces.isEmpty()) {
        const Workspace created = co_await createWorkspace(
            uid, defaultWorkspaceName(QDateTime::currentMSecsSinceEpoch()));
        id = created.id;
    } else {
        id = workspaces.first().id;
    }
    if (!host || !co_await claimWorkspace(uid, id))
        co_return std::nullopt;
    co_return id;
}

} // namespace kelvarn
