#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace kelvarn {

// Downloads a release archive and its detached signature, checks the signature over the whole
// archive, unpacks it into the temporary folder and hands over to an install script while the
// application exits. The dialogs observe progress: 0 at rest, 0…1 while downloading, 1 when the
// archive is complete, -1 after a failure.
class Updater : public QObject {
    Q_OBJECT
public:
    // Runs the written install script and ends the application; throws std::runtime_error when
    // the script cannot be started.
    using InstallStep = std::function<void(const QString& scriptPath)>;

    static Updater& instance();
    explicit Updater(QObject* parent = nullptr);

    double progress() const { return progress_; }
    bool isBusy() const { return busy_; }

    // Returns at once while another update runs. Failures end in failed(error) with progress -1.
    QCoro::Task<void> startUpdate(QString url, QString version);

    // Where the release files go; the temporary folder unless a test points elsewhere.
    void setWorkFolder(const QString& folder) { workFolder_ = folder; }
    QString workFolder() const;
    // The last step; by default "cmd.exe /c SCRIPT" as a detached process, then exit code 0.
    void setInstallStep(InstallStep step) { installStep_ = std::move(step); }

    // The download address of a release address: https only (developer builds also take plain
    // http to this machine, where the stand-in backend serves), ".exe" names mapped to the
    // ".zip" of the same name. Throws std::runtime_error for any other address.
    static QUrl downloadAddressFor(const QString& url);
    // Where the detached signature of an archive is published: its address + ".sig".
    static QUrl signatureAddressFor(const QUrl& archiveAddress);
    // Version texts become part of file names and of the install script: only [0-9A-Za-z._-].
    static bool isUsableVersionText(const QString& version);

Q_SIGNALS:
    void progressChanged(double progress);
    void failed(const QString& error);

private:
    QCoro::Task<void> runUpdate(QString url, QString version);
    void setProgress(double progress);
    void appendLog(const QString& text) const;
    QString writeInstallScript(const QString& extractionFolder) const;

    double progress_ = 0;
    bool busy_ = false;
    QString workFolder_;
    InstallStep installStep_;
};

} // namespace kelvarn
