// The whole update path against the stand-in backend: version check, download of the archive and
// its signature, signature check, unpacking, install script, install step.
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "service/BackendEndpoints.h"
#include "settings/UpdateCheck.h"
#include "settings/Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kelvarn;

namespace {

// Fixture over DevBackendFixture, which provides the backend the tests talk to, its stateDir() and
// backend() for switching how releases are delivered.
class UpdaterEndToEndTest : public DevBackendFixture {
protected:
    // The release the stand-in offers, as the settings check reads it.
    static ReleaseInfo offeredRelease() {
        // Reads the release the backend currently offers through the same last-version call and
        // releaseInfoFrom conversion the settings check uses; a non-OK reply is recorded as a
        // failure but still converted, so later asserts see empty fields.
        const ApiEnvelope reply = awaitTask(backend::lastVersion());
        EXPECT_TRUE(isServiceOk(reply));
        return releaseInfoFrom(reply);
    }

    // The archive file the backend serves for a release; for verName "4.1.0" this is
    // stateDir()/release/kelvarn-4.1.0.zip. Rewriting this file changes what the next download
    // returns.
    static QString servedArchive(const ReleaseInfo& release) {
        return QDir(stateDir())
            .filePath(QStringLiteral("release/kelvarn-%1.zip").arg(release.verName));
    }
};

// An unreadable or missing file yields an empty array, so asserts cannot tell it from an empty
// file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(UpdaterEndToEndTest, InstallsASignedReleaseIntoAFolderWithChineseCharacters) {
    const ReleaseInfo release = offeredRelease();
    // The offered address names an .exe; the Updater swaps it for the .zip beside it before
    // downloading.
    ASSERT_TRUE(release.verUrl.endsWith(QStringLiteral(".exe")));
    QTemporaryDir temp;
    // A non-ASCII work folder checks that the path survives download, unpacking and the script
    // text unchanged.
    const QString work = QDir(temp.path()).filePath(QStringLiteral("临时文件夹"));
    ASSERT_TRUE(QDir().mkpath(work));
    Updater updater;
    updater.setWorkFolder(work);
    QStringList started;
    // The recorder replaces the real install step, so no script is launched; it only collects the
    // script paths handed to it.
    updater.setInstallStep([&started](const QString& script) { started.append(script); });
    QSignalSpy failures(&updater, &Updater::failed);

    // awaitTask returns only once the whole update path has finished, successfully or by emitting
    // failed.
    awaitTask(updater.startUpdate(release.verUrl, release.verName));

    // On failure, prints the first failure message so the broken step is visible.
    ASSERT_EQ(failures.count(), 0) << failures.value(0).value(0).toString().toStdString();
    EXPECT_EQ(updater.progress(), 1);
    const QDir extracted(
        QDir(work).filePath(QStringLiteral("update_extracted_") + release.verName));
    EXPECT_TRUE(readFile(extracted.filePath(QStringLiteral("README.txt")))
                    .contains(release.verName.toUtf8()));
    EXPECT_FALSE(readFile(extracted.filePath(QStringLiteral("docs/说明.txt"))).isEmpty());
    const QString script = QDir(work).filePath(QStringLiteral("update.bat"));
    ASSERT_EQ(started, QStringList{script});
    // The script is UTF-8 and names the folder as it is.
    const QString text = QString::fromUtf8(readFile(script));
    // The script copies the extracted folder's contents, written with backslashes and a trailing
    // "\*".
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(extracted.path()) + QStringLiteral("\\*")));
    // The script restarts the running program by its own executable file name.
    EXPECT_TRUE(text.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

TEST_F(UpdaterEndToEndTest, AnArchiveThatIsNotTheSignedOneIsNeverUnpacked) {
    const ReleaseInfo release = offeredRelease();
    const QString served = servedArchive(release);
    const QByteArray original = readFile(served);
    ASSERT_FALSE(original.isEmpty());
    QByteArray tampered = original;
    // Flipping the lowest bit of the middle byte keeps the size, so only the signature check can
    // notice the change.
    tampered[tampered.size() / 2] = static_cast<char>(tampered.at(tampered.size() / 2) ^ 1);
    QFile file(served);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(tampered);
    file.close();

    QTemporaryDir work;
    Updater updater;
    updater.setWorkFolder(work.path());
    bool installStarted = false;
    updater.setInstallStep([&installStarted](const QString&) { installStarted = true; });
    QSignalSpy failures(&updater, &Updater::failed);
    awaitTask(updater.startUpdate(release.verUrl, release.verName));

    // The original bytes go back before any ASSERT can end the test early, so later tests download
    // the untouched archive.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(original);
    file.close();
    ASSERT_EQ(failures.count(), 1);
    // The message must mention the signature (签名), naming the step that refused the archive.
    EXPECT_TRUE(failures.first().first().toString().contains(QStringLiteral("签名")));
    // A progress of -1 marks a failed update.
    EXPECT_EQ(updater.progress(), -1);
    EXPECT_FALSE(installStarted);
    EXPECT_FALSE(QFileInfo::exists(
        QDir(work.path()).filePath(QStringLiteral("update_extracted_") + release.verName)));
}

// The stand-in's delivery modes that the settings walk-through relies on: a download held
// halfway shows a fraction and goes on once released; released as altered bytes, it fails the
// signature check and nothing is unpacked.
TEST_F(UpdaterEndToEndTest, AHeldDownloadGoesOnInTheModeItIsReleasedTo) {
    using devbackend::ReleaseDeliveryMode;
    struct Case {
        ReleaseDeliveryMode releasedAs;
        bool installs;
    };
    // Each case runs on a fresh updater and work folder; only the backend's delivery mode carries
    // over, which is why it is reset after the run.
    for (const Case c :
         {Case{ReleaseDeliveryMode::Whole, true}, Case{ReleaseDeliveryMode::Corrupted, false}}) {
        const ReleaseInfo release = offeredRelease();
        QTemporaryDir work;
        Updater updater;
        updater.setWorkFolder(work.path());
        bool installed = false;
        updater.setInstallStep([&installed](const QString&) { installed = true; });
        QList<double> midway;
        // The first progress strictly between 0 and 1 is where the download is held; switching the
        // mode from inside the handler is what lets the held download go on.
        QObject::connect(&updater, &Updater::progressChanged, [&](double progress) {
            if (progress <= 0 || progress >= 1)
                return;
            midway.append(progress);
            backend().setReleaseDelivery(c.releasedAs);
        });
        // Set before starting, so the download stops halfway until the handler above releases it.
        backend().setReleaseDelivery(ReleaseDeliveryMode::HeldHalfway);

        awaitTask(updater.startUpdate(release.verUrl, release.verName));

        // Back to whole delivery, so the next case and later tests start normally.
        backend().setReleaseDelivery(ReleaseDeliveryMode::Whole);
        ASSERT_FALSE(midway.isEmpty());
        // Held halfway, the first reported fraction is about 0.5.
        EXPECT_NEAR(midway.first(), 0.5, 0.01);
        EXPECT_EQ(installed, c.installs);
        EXPECT_EQ(updater.progress(), c.installs ? 1 : -1);
        EXPECT_EQ(
            QFileInfo::exists(
                QDir(work.path()).filePath(QStringLiteral("update_extracted_") + release.verName)),
            c.installs);
    }
}

} // namespace
