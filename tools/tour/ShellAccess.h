#pragma once

#include <QString>

class QWidget;

namespace kelvarn::tour {

class Tour;

// Brings a page of the signed-in home shell forward the way a user does, by its navigation item,
// and returns the page once it shows.
QWidget* openShellPage(Tour& tour, int page);
// The settings page with the sub-page of key ("Dictionary", "Suffix", "Feedback", "Protocol",
// "App") selected; returns that sub-page's content.
QWidget* openSettingsPage(Tour& tour, const QString& key);
// Hides the notice of the previous step, which would still stand over the next picture.
void dismissNotice(Tour& tour);

} // namespace kelvarn::tour
