#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace kelvarn {

// Downloads a release archive, unpacks it into the temporary folder, checks the signature of the
// unpacked program and hands over to an install script while the application exits. The dialogs
// observe progress: 0 at rest, 0…1 while downloading, 1 when the archive is complete, -1 after a
// failure.
class Updater : public QObject {
    Q_OBJECT
public:
    static Updater& instance();
    explicit Updater(QObject* parent = nullptr);

    double progress() const { return progress_; }
    bool isBusy() const { return busy_; }

    // Returns at once while another update runs. Failures end in failed(error) with progress -1.
    QCoro::Task<void> startUpdate(QString url, QString version);

    // Where the release files go; the temporary folder unless a test points elsewhere.
    void setWorkFolder(const QString& folder) { workFolder_ = folder; }
    QString workFolder() const;

    // The download address of a release address: https only, ".exe" names mapped to the ".zip"
    // of the same name. Throws std::runtime_error for any other address.
    static QUrl downloadAddressFor(const QString& url);

Q_SIGNALS:
    void progressChanged(double progress);
    void failed(const QString& error);

private:
    QCoro::Task<void> runUpdate(QString url, QString version);
    void setProgress(double progress);
    void appendLog(const QString& text) const;
    void launchInstallScript(const QString& extractionFolder) const;

    double progress_ = 0;
    bool busy_ = false;
    QString workFolder_;
};

} // namespace kelvarn
