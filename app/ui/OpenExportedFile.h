#pragma once

#include <QString>

class QWidget;

namespace kelvarn {

// Shows a written export file with the system's program for it. When the file is gone, or no
// program can be started, a message over parent says so.
void openExportedFile(QWidget* parent, const QString& path);

} // namespace kelvarn
