/*
 * Wraps workspace create, rename and delete in dialogs, each guarded by a QPointer to parent that
 * is checked after every await. A failure becomes a notice in parent with a prefix naming the
 * operation, red only for deletion, and the function returns its empty result. A cancelled dialog
 * returns the same without touching the registry.
 */
#include "storage/WorkspaceActionDialog.h"

#include "storage/WorkspaceRegistry.h"
#include "ui/DeleteConfirmDialog.h"
#include "ui/MessageDialog.h"
#include "ui/NoticeBar.h"
#include "ui/TextInputDialog.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace kelvarn {

namespace {

// red sets the notice's colour flag; the message is the prefix followed by the exception text.
void postFailure(QWidget* parent, const QString& prefix, const std::exception& error, bool red) {
    NoticeBar::post(parent,
                    {prefix + QString::fromUtf8(error.what()), Notice::kResult, red, {}, {}});
}

} // namespace

QCoro::Task<std::optional<Workspace>> askCreateWorkspace(QWidget* parent, QString uid) {
    QPointer<QWidget> guard(parent);
    // The last field prefills the input with a name built from the current time.
    TextInputRequest request{
        QStringLiteral("新建工作空间"),
        QStringLiteral("为工作空间命名，本地将自动创建同名文件夹，命名后随时更改"),
        QStringLiteral("输入工作空间名称"),
        defaultWorkspaceName(QDateTime::currentMSecsSinceEpoch())};
    const std::optional<QString> name = co_await TextInputDialog::ask(parent, std::move(request));
    if (!guard || !name)
        co_return std::nullopt;
    try {
        // The registry names a blank entry after the time of its creation.
        Workspace created = co_await createWorkspace(uid, *name);
        // If parent went away during creation, the new workspace exists in the registry but is not
        // returned.
        if (!guard)
            co_return std::nullopt;
        co_return created;
    } catch (const std::exception& error) {
        if (guard)
            postFailure(guard, QStringLiteral("创建工作空间失败: "), error, false);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> askRenameWorkspace(QWidget* parent, QString uid,
                                                       Workspace workspace) {
    QPointer<QWidget> guard(parent);
    TextInputRequest request{QStringLiteral("编辑工作空间名称"), QString(),
                             QStringLiteral("请输入新的工作空间名称"), workspace.name};
    const std::optional<QString> name = co_await TextInputDialog::ask(parent, std::move(request));
    // An empty or unchanged name returns nothing without calling the registry.
    if (!guard || !name || name->isEmpty() || *name == workspace.name)
        co_return std::nullopt;
    try {
        co_await retitleWorkspace(uid, workspace.id, *name);
        if (!guard)
            co_return std::nullopt;
        co_return name;
    } catch (const std::exception& error) {
        if (guard)
            postFailure(guard, QStringLiteral("修改失败: "), error, false);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> askDeleteWorkspace(QWidget* parent, QString uid, Workspace workspace) {
    QPointer<QWidget> guard(parent);
    const QString message = QStringLiteral("删除「") + workspace.name +
                            QStringLiteral("」会永久删除其所有数据，不可恢复。");
    const bool confirmed =
        co_await DeleteConfirmDialog::ask(parent, QStringLiteral("确定删除工作空间吗？"), message);
    if (!guard || !confirmed)
        co_return false;
    try {
        const bool deleted = co_await deleteWorkspace(uid, workspace.id);
        // A false result without an exception means the registry declined. That is explained in a
        // message box, and false is returned once the box closes.
        if (!guard || deleted)
            co_return deleted;
        const QString refusal =
            QStringLiteral("该工作空间正在其他进程使用，无法删除。\n请关闭其他进程后重试。");
        co_await MessageDialog::inform(guard, QStringLiteral("无法删除"), refusal);
    } catch (const std::exception& error) {
        if (guard)
            postFailure(guard, QStringLiteral("删除失败: "), error, true);
    }
    co_return false;
}

} // namespace kelvarn
