#pragma once

#include "storage/Workspace.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

#include <optional>

namespace kelvarn {

// What the user chose in the picker.
struct WorkspacePick {
    enum class Action { Open, Create, Rename, Delete };
    Action action = Action::Open;
    Workspace workspace; // empty for Create
};

// The picker's height for rowCount workspaces on a screen screenHeight pixels high: 48 per row,
// 1 between rows and 54 besides, kept between a floor and a ceiling that follow the screen.
int workspacePickerHeight(qsizetype rowCount, int screenHeight);

// The list of the user's workspaces after login. A click outside does not close it; Esc closes
// it without a choice. objectNames: "workspacePicker", "workspaceRow" (each row, with the
// property "workspaceId"), "workspaceRename", "workspaceDelete", "workspaceCreate",
// "workspaceEmpty".
class WorkspacePickerDialog : public QDialog {
    Q_OBJECT
public:
    WorkspacePickerDialog(QWidget* parent, const QList<Workspace>& workspaces);

    const std::optional<WorkspacePick>& pick() const { return m_pick; }

    // Nothing when the picker was closed without a choice or went away.
    static QCoro::Task<std::optional<WorkspacePick>> choose(QWidget* parent,
                                                            QList<Workspace> workspaces);

private:
    QWidget* makeRow(const Workspace& workspace);
    void finishWith(WorkspacePick::Action action, const Workspace& workspace);

    std::optional<WorkspacePick> m_pick;
};

} // namespace kelvarn
