#pragma once

#include <QString>

namespace kelvarn {

// Opens a written file with the program the system has for its type.
void openExportedFile(const QString& path);

} // namespace kelvarn
