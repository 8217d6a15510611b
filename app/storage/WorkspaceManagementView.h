#pragma once

#include "storage/Workspace.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelvarn {

class ToggleSwitch;
class WorkspaceDatabase;

// The workspace block of the software settings: whether the picker shows at login, and the
// user's workspaces with rename and delete (never the one in use). objectNames:
// "workspaceManagement", "pickerAtLoginSwitch", "managedWorkspaceRow" (property "workspaceId"),
// "managedWorkspaceName", "managedWorkspaceCurrent", "managedWorkspaceRename",
// "managedWorkspaceDelete", "managedWorkspaceEmpty".
class WorkspaceManagementView : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceManagementView(const WorkspaceDatabase& database, QWidget* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    // The width of the label before the switch in the font of like, so that rows above the
    // block can line their values up with the switch.
    static int switchLabelWidth(const QWidget& like);

Q_SIGNALS:
    // The switch and the rows show what is stored.
    void loaded();

private:
    QCoro::Task<void> load();
    QCoro::Task<void> setPickerAtLogin(bool show);
    QCoro::Task<void> rename(Workspace workspace);
    QCoro::Task<void> remove(Workspace workspace);
    void showRows();
    QWidget* makeRow(const Workspace& workspace);

    const WorkspaceDatabase& m_database;
    QString m_uid;
    QList<Workspace> m_workspaces;
    bool m_loaded = false;
    ToggleSwitch* m_pickerAtLogin = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace kelvarn
