#pragma once

#include <QString>

class QWidget;

namespace kelvarn::tour {

class Tour;

// Signs in if needed and shows tool page N (0 generator … 4 settings) of the home shell.
QWidget* openShellPage(Tour& tour, int page);
// Signs in if needed and shows the settings sub-page of key ("Dictionary", "Suffix", …).
QWidget* openSettingsPage(Tour& tour, const QString& key);

} // namespace kelvarn::tour
