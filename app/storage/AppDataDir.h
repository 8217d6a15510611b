#pragma once

#include <QString>

namespace kelvarn {

// The per-user application-support folder that holds every database file. Order of precedence:
// an explicit override (the --data-dir option), the KELVARN_DATA_DIR environment variable, then
// Qt's per-user application data location.
QString appDataDir();
void setAppDataDirOverride(const QString& dir);

} // namespace kelvarn
