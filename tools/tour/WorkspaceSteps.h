#pragma once

#include "Tour.h"

namespace kelvarn::tour {

// The demo account's user id as the registry knows it.
QString tourUid(const Tour& tour);
// The row of the workspace in the picker on screen, once it shows.
QWidget* requirePickerRow(Tour& tour, const QString& workspaceId);

} // namespace kelvarn::tour
