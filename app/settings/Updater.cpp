#include "settings/Updater.h"

#include "settings/InstallScript.h"
#include "settings/ReleaseDownload.h"
#include "settings/ReleaseSignature.h"
#include "settings/UpdateArchive.h"
#include "settings/UpdateFailure.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>

namespace kelvarn {

namespace {

bool isUsableVersionText(const QString& version) {
    return !version.isEmpty() && !version.contains(u'/') && !version.contains(u'\\') &&
           !version.contains(QStringLiteral(".."));
}

} // namespace

Updater& Updater::instance() {
    static Updater updater;
    return updater;
}

Updater::Updater(QObject* parent)
    : QObject(parent) {}

QString Updater::workFolder() const {
    return workFolder_.isEmpty() ? QDir::tempPath() : workFolder_;
}

QUrl Updater::downloadAddressFor(const QString& url) {
    QString address = url.trimmed();
    address.replace(QStringLiteral(".exe"), QStringLiteral(".zip"));
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != u"https" || parsed.host().isEmpty())
        failUpdate(QStringLiteral("下载地址必须是 https 地址: %1").arg(url));
    return parsed;
}

QCoro::Task<void> Updater::startUpdate(QString url, QString version) {
    if (busy_)
        co_return;
    busy_ = true;
    setProgress(0);
    QString error;
    try {
        co_await runUpdate(std::move(url), std::move(version));
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error.isEmpty())
        co_return;
    qWarning().noquote() << "更新失败:" << error;
    busy_ = false;
    setProgress(-1);
    Q_EMIT failed(error);
}

QCoro::Task<void> Updater::runUpdate(QString url, QString version) {
    if (!isUsableVersionText(version))
        failUpdate(QStringLiteral("版本号不能用作文件名: %1").arg(version));
    const QUrl address = downloadAddressFor(url);
    const QDir folder(workFolder());
    const QString archivePath = folder.filePath(QStringLiteral("update_%1.zip").arg(version));
    co_await downloadToFile(address, archivePath,
                            [this](double fraction) { setProgress(fraction); });
    setProgress(1);

    const QString extractionFolder =
        folder.filePath(QStringLiteral("update_extracted_%1").arg(version));
    // Unpacking and the signature check take long enough to freeze the window: they run on a
    // worker thread. QtConcurrent carries only QException across, so the unpack failure comes
    // back as its text.
    auto extract = [archivePath, extractionFolder]() -> std::optional<QString> {
        try {
            extractUpdateArchive(archivePath, extractionFolder);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return std::nullopt;
    };
    if (const auto problem = co_await QtConcurrent::run(std::move(extract)))
        failUpdate(*problem);

    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    auto checkSignature = [executable = QDir(extractionFolder).filePath(program)] {
        return releaseSignatureProblem(executable);
    };
    if (const auto problem = co_await QtConcurrent::run(std::move(checkSignature)))
        failUpdate(*problem);

    appendLog(QStringLiteral("Start update. Executable: %1\nExtracted: %2\n")
                  .arg(QCoreApplication::applicationFilePath(), extractionFolder));
    launchInstallScript(extractionFolder);
    QCoreApplication::exit(0);
}

void Updater::launchInstallScript(const QString& extractionFolder) const {
    const QString scriptPath = QDir(workFolder()).filePath(QStringLiteral("update.bat"));
    QSaveFile script(scriptPath);
    const QString installationFolder = QCoreApplication::applicationDirPath();
    const QString text = installScriptText(
        QDir::toNativeSeparators(installationFolder), QDir::toNativeSeparators(extractionFolder),
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!script.open(QIODevice::WriteOnly) || script.write(text.toLocal8Bit()) < 0 ||
        !script.commit())
        failUpdate(QStringLiteral("cannot write %1: %2").arg(scriptPath, script.errorString()));
    if (!QProcess::startDetached(QStringLiteral("cmd.exe"),
                                 {QStringLiteral("/c"), QDir::toNativeSeparators(scriptPath)}))
        failUpdate(QStringLiteral("cannot start the install script"));
}

void Updater::setProgress(double progress) {
    progress_ = progress;
    Q_EMIT progressChanged(progress);
}

void Updater::appendLog(const QString& text) const {
    QFile log(QDir(workFolder()).filePath(QStringLiteral("update_debug.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(text.toUtf8());
}

} // namespace kelvarn
