/*
 * Runs an update as one coroutine chain on the singleton Updater. startUpdate blocks overlapping
 * runs through busy_ and turns any thrown failure into the failed signal. runUpdate checks the
 * version text and address and downloads the archive with progress, then its signature. It
 * verifies and unpacks on worker threads, logs, writes the install script and hands it to
 * installStep_. The work folder holds the archive, the extracted files, the script and the debug
 * log.
 */
#include "settings/Updater.h"

#include "BuildConfig.h"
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
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>

namespace kelvarn {

namespace {

// A detached signature is 88 characters of Base64; anything much larger is not one.
constexpr qint64 maxSignatureBytes = 1024;

bool isLoopback(const QUrl& url) {
    const QHostAddress address(url.host());
    return url.host() == u"localhost" || (!address.isNull() && address.isLoopback());
}

void runInstallScript(const QString& scriptPath) {
    if (!QProcess::startDetached(QStringLiteral("cmd.exe"),
                                 {QStringLiteral("/c"), QDir::toNativeSeparators(scriptPath)}))
        failUpdate(QStringLiteral("cannot start the install script"));
    // exit returns to the caller and ends the event loop later; the detached process keeps running
    // after the application closes.
    QCoreApplication::exit(0);
}

// Runs a step that may throw on a worker thread. QtConcurrent carries only QException across, so
// a failure comes back as its text.
template <typename Step> QCoro::Task<void> runOffThread(Step step) {
    // step returns an optional problem text. Catching here turns a throw into that same shape, so
    // it crosses the thread boundary and is rethrown by failUpdate on the awaiting side.
    auto guarded = [step = std::move(step)]() -> std::optional<QString> {
        try {
            return step();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    if (const auto problem = co_await QtConcurrent::run(std::move(guarded)))
        failUpdate(*problem);
}

} // namespace

Updater& Updater::instance() {
    static Updater updater;
    return updater;
}

Updater::Updater(QObject* parent)
    : QObject(parent)
    , installStep_(runInstallScript) {}

QString Updater::workFolder() const {
    return workFolder_.isEmpty() ? QDir::tempPath() : workFolder_;
}

bool Updater::isUsableVersionText(const QString& version) {
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z._-]+$"));
    // The '..' ban keeps versions such as '..' or 'a..b' out of the file names built from them,
    // such as update_extracted_%1.
    return plain.match(version).hasMatch() && !version.contains(QStringLiteral(".."));
}

QUrl Updater::downloadAddressFor(const QString& url) {
    QString address = url.trimmed();
    address.replace(QStringLiteral(".exe"), QStringLiteral(".zip"));
    const QUrl parsed(address, QUrl::StrictMode);
    const bool secure = parsed.scheme() == u"https" ||
                        (!build::releaseBuild && parsed.scheme() == u"http" && isLoopback(parsed));
    if (!parsed.isValid() || !secure || parsed.host().isEmpty())
        failUpdate(QStringLiteral("下载地址必须是 https 地址: %1").arg(url));
    return parsed;
}

QUrl Updater::signatureAddressFor(const QUrl& archiveAddress) {
    QUrl address = archiveAddress;
    address.setPath(archiveAddress.path() + QStringLiteral(".sig"));
    return address;
}

QCoro::Task<void> Updater::startUpdate(QString url, QString version) {
    if (busy_)
        co_return;
    // On success busy_ is left to runUpdate, which clears it only after the install step returns;
    // this function clears it itself only on failure.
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
    // -1 tells the dialogs that the attempt failed, which sets it apart from 0 at rest.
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
    const QByteArray signature =
        co_await downloadSmallFile(signatureAddressFor(address), maxSignatureBytes);
    // 1 marks both files as fetched; verifying and unpacking report no further progress.
    setProgress(1);

    // Nothing of the archive is unpacked before its signature holds. Hashing and unpacking take
    // long enough to freeze the window, so both run on a worker thread.
    auto verify = [archivePath, signature] {
        return archiveSignatureProblem(archivePath, signature, build::updatePublicKey);
    };
    co_await runOffThread(std::move(verify));
    const QString extractionFolder =
        folder.filePath(QStringLiteral("update_extracted_%1").arg(version));
    auto extract = [archivePath, extractionFolder]() -> std::optional<QString> {
        extractUpdateArchive(archivePath, extractionFolder);
        return std::nullopt;
    };
    co_await runOffThread(std::move(extract));

    appendLog(QStringLiteral("Start update. Executable: %1\nExtracted: %2\n")
                  .arg(QCoreApplication::applicationFilePath(), extractionFolder));
    installStep_(writeInstallScript(extractionFolder));
    // The install step ends the application; should it come back instead, another update may
    // start.
    busy_ = false;
}

QString Updater::writeInstallScript(const QString& extractionFolder) const {
    const QString scriptPath = QDir(workFolder()).filePath(QStringLiteral("update.bat"));
    QSaveFile script(scriptPath);
    const QString text =
        installScriptText(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                          QDir::toNativeSeparators(extractionFolder),
                          QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // half-written update.bat for the install step.
    if (!script.open(QIODevice::WriteOnly) || script.write(text.toUtf8()) < 0 || !script.commit())
        failUpdate(QStringLiteral("cannot write %1: %2").arg(scriptPath, script.errorString()));
    return scriptPath;
}

void Updater::setProgress(double progress) {
    progress_ = progress;
    Q_EMIT progressChanged(progress);
}

void Updater::appendLog(const QString& text) const {
    QFile log(QDir(workFolder()).filePath(QStringLiteral("update_debug.log")));
    // The log is best effort: if it cannot be opened, nothing is written and the update goes on.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(text.toUtf8());
}

} // namespace kelvarn
