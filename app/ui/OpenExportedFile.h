#pragma once

#include <QString>

#include <functional>

namespace kelvarn {

// The "打开文件" action of an export notice: opens the written file with the program the system
// has for its type (Windows Explorer with the file, elsewhere the desktop's handler). Failures
// reach message as notice texts; it returns at once.
void openExportedFile(const QString& path, const std::function<void(const QString&)>& message);

} // namespace kelvarn
