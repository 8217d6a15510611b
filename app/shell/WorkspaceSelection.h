#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kelvarn {

// After a good login: list the user's workspaces, pick or create one and claim its lock. The id
// of the claimed workspace, or nothing when the user cancelled or dialogHost went away.
QCoro::Task<std::optional<QString>> selectWorkspace(QString uid, QWidget* dialogHost);

} // namespace kelvarn
