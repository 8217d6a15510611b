#include "ui/OpenExportedFile.h"

#include <QDesktopServices>
#include <QUrl>

namespace kelvarn {

void openExportedFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kelvarn
