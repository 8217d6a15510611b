#pragma once

#include <QString>

class QWidget;

namespace kelvarn::tour {

class Tour;

// The signed-in shell's page N (0 generator … 4 settings) made current, and its widget.
QWidget* openShellPage(Tour& tour, int page);
// The settings page with the sub-page of key ("Dictionary", "Suffix", …) current, and the
// sub-page's widget.
QWidget* openSettingsPage(Tour& tour, const QString& key);

} // namespace kelvarn::tour
