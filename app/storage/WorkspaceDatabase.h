#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kelvarn {

class Database;

// The open file of one workspace of one user: the query list, watch list, dictionaries,
// generated prefixes and settings all live in it. Made without a user before login (no file is
// opened then) and again for the signed-in user and the claimed workspace.
class WorkspaceDatabase {
public:
    WorkspaceDatabase() = default;
    WorkspaceDatabase(QString uid, QString workspaceId);

    const QString& uid() const { return uid_; }
    const QString& workspaceId() const { return workspaceId_; }
    bool isOpen() const { return database_ != nullptr; }

    // Opens the shared database if needed; with a user, opens (creating or upgrading) the
    // workspace file and installs its suffix configuration in the lookup engine. Throws
    // StateError without a workspace id, ArgumentError for ids that are not ours.
    QCoro::Task<void> open();
    QCoro::Task<void> close();

    // The handle for the stores; throws StateError "用户私有数据库未初始化" when not open.
    std::shared_ptr<Database> database() const;

    // The text under key in app_settings; empty when absent or null.
    QCoro::Task<QString> getSetting(QString key) const;
    QCoro::Task<void> setSetting(QString key, QString value) const;

private:
    QString uid_;
    QString workspaceId_;
    std::shared_ptr<Database> database_;
};

} // namespace kelvarn
