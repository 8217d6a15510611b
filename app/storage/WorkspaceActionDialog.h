#pragma once

#include "storage/Workspace.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace kelvarn {

// The create, rename and delete conversations about one workspace, shared by the picker after
// login and the workspace block of the settings page. Each asks in dialogs above parent, runs the
// registry operation, tells failures in a notice of parent's window, and gives up quietly (with
// nothing) when parent goes away meanwhile.

// The create dialog, prefilled with the default name; a blank name gets the default name too.
// The created workspace, or nothing when cancelled or when the creation failed.
QCoro::Task<std::optional<Workspace>> askCreateWorkspace(QWidget* parent, QString uid);

// The name dialog; the new name once it is stored, or nothing when the name stayed as it was,
// was blank, or could not be stored.
QCoro::Task<std::optional<QString>> askRenameWorkspace(QWidget* parent, QString uid,
                                                       Workspace workspace);

// The delete confirmation and the deletion; true once the workspace and its data are gone. A
// workspace that another process holds is refused with a message.
QCoro::Task<bool> askDeleteWorkspace(QWidget* parent, QString uid, Workspace workspace);

} // namespace kelvarn
