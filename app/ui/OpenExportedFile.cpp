/*
 * Opens an export file with the system's handler. It checks first that the file still exists, and
 * reports either failure with a message dialog.
 */
#include "ui/OpenExportedFile.h"

#include "ui/MessageDialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kelvarn {

void openExportedFile(QWidget* parent, const QString& path) {
    if (!QFileInfo::exists(path)) {
        MessageDialog::inform(parent, QStringLiteral("提示"),
                              QStringLiteral("文件已不存在，无法打开文件夹"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        MessageDialog::inform(parent, QStringLiteral("提示"),
                              QStringLiteral("无法打开文件管理器: ") + path);
}

} // namespace kelvarn
