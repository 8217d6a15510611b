#pragma once

#include <QString>

namespace kelvarn {

// The batch script that copies an unpacked release over the installation (restarting itself
// with administrator rights when the folder is not writable), starts the program and deletes
// itself. Paths are given in the platform's native form. The text is to be written as UTF-8: it
// switches the interpreter to that code page before any path is read.
QString installScriptText(const QString& installationFolder, const QString& extractionFolder,
                          const QString& programFile);

} // namespace kelvarn
