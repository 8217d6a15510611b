#include "ui/OpenExportedFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kelvarn {

void openExportedFile(const QString& path, const std::function<void(const QString&)>& message) {
    if (!QFileInfo::exists(path)) {
        message(QStringLiteral("文件已不存在，无法打开文件夹"));
        return;
    }
    const QString failure = QStringLiteral("无法打开文件管理器: ");
#ifdef Q_OS_WIN
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer"));
    explorer.setArguments({QDir::toNativeSeparators(path)});
    if (!explorer.startDetached())
        message(failure + explorer.errorString());
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        message(failure + QDir::toNativeSeparators(path));
#endif
}

} // namespace kelvarn
