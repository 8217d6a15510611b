#include "shell/WorkspaceSelection.h"

#include "storage/WorkspaceActionDialog.h"
#include "storage/WorkspaceClaim.h"
#include "storage/WorkspacePickerDialog.h"
#include "storage/WorkspaceRegistry.h"
#include "ui/MessageDialog.h"

#include <QPointer>
#include <QWidget>

namespace kelvarn {

namespace {

// The workspace the user wants to enter, or nothing when the picker should show again.
struct Choice {
    bool cancelled = false;
    std::optional<Workspace> workspace;
};

QCoro::Task<Choice> pickWorkspace(QPointer<QWidget> host, QString uid, QList<Workspace> list) {
    const std::optional<WorkspacePick> pick = co_await WorkspacePickerDialog::choose(host, list);
    if (!host || !pick)
        co_return Choice{true, {}};
    switch (pick->action) {
    case WorkspacePick::Action::Open:
        co_return Choice{false, pick->workspace};
    case WorkspacePick::Action::Create: {
        std::optional<Workspace> created = co_await askCreateWorkspace(host, uid);
        co_return Choice{!host, std::move(created)};
    }
    case WorkspacePick::Action::Rename:
        co_await askRenameWorkspace(host, uid, pick->workspace);
        break;
    case WorkspacePick::Action::Delete:
        co_await askDeleteWorkspace(host, uid, pick->workspace);
        break;
    }
    co_return Choice{!host, {}};
}

} // namespace

QCoro::Task<std::optional<QString>> selectWorkspace(QString uid, QWidget* dialogHost) {
    QPointer<QWidget> host(dialogHost);
    // After a workspace turned out to be held elsewhere the user chooses, skip flag or not.
    bool retried = false;
    for (;;) {
        const QList<Workspace> list = co_await listWorkspaces(uid);
        if (!host)
            co_return std::nullopt;
        std::optional<Workspace> chosen;
        bool skipPicker = false;
        if (!retried && !list.isEmpty())
            skipPicker = co_await getSkipWorkspacePicker(uid);
        if (skipPicker) {
            chosen = list.first(); // the most recently opened
        } else {
            const Choice choice = co_await pickWorkspace(host, uid, list);
            if (!host || choice.cancelled)
                co_return std::nullopt;
            chosen = choice.workspace;
        }
        if (!host)
            co_return std::nullopt;
        if (!chosen)
            continue;
        const bool claimed = co_await claimWorkspace(uid, chosen->id);
        if (!host) {
            // Nobody is left to work in it: the lock must not outlive the sign-in.
            if (claimed)
                releaseCurrentWorkspaceLock();
            co_return std::nullopt;
        }
        if (claimed)
            co_return chosen->id;
        const QString held = QStringLiteral(
            "检测到该工作空间正在其他进程使用。\n请关闭其他进程后重试，或选择其他工作空间。");
        co_await MessageDialog::inform(host, QStringLiteral("工作空间已被占用"), held);
        if (!host)
            co_return std::nullopt;
        retried = true;
    }
}

} // namespace kelvarn
