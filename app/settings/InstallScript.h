#pragma once

#include <QString>

namespace kelvarn {

// The batch script that copies an unpacked release over the installation (restarting itself
// with administrator rights when the folder is not writable), starts the program and deletes
// itself. Paths are given in the platform's native form.
QString installScriptText(const QString& installationFolder, const QString& extractionFolder,
                          const QString& programFile);

} // namespace kelvarn
