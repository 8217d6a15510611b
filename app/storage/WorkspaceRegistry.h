#pragma once

#include "storage/Workspace.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace kelvarn {

// The per-user registry of workspaces. Every operation opens the user's registry file, does its
// work and closes it again, so two processes can share it. Within the process the writes run one
// after another in the order requested; reads do not wait for them and use a handle of their own.
// A user id or workspace id that could not be ours throws ArgumentError; a folder or file that
// cannot be created, moved or removed throws FileSystemError.

QCoro::Task<QList<Workspace>> listWorkspaces(QString uid); // most recently opened first
QCoro::Task<Workspace> createWorkspace(QString uid, QString name);
// Throws ArgumentError "工作空间名称不能为空" for a blank name.
QCoro::Task<void> retitleWorkspace(QString uid, QString id, QString name);
// False, changing nothing, while any process (this one included) holds the workspace. Otherwise
// the workspace stays locked until its row and its data are gone.
QCoro::Task<bool> deleteWorkspace(QString uid, QString id);
QCoro::Task<void> touchWorkspace(QString uid, QString id);
QCoro::Task<bool> getSkipWorkspacePicker(QString uid);
QCoro::Task<void> setSkipWorkspacePicker(QString uid, bool skip);

// A new random id: a lowercase UUID version 4.
QString newWorkspaceId();
// "工作空间 " and the local date and time of msecsSinceEpoch, e.g. "工作空间 2025-03-07 09:05".
QString defaultWorkspaceName(qint64 msecsSinceEpoch);

} // namespace kelvarn
