// The software settings: the page, the WeChat binding dialog, and the optional update from the
// dialog to a download caught halfway and a download that fails its signature check.
#include "ShellAccess.h"
#include "Tour.h"

#include "DevBackend.h"
#include "settings/Updater.h"
#include "storage/AppDataDir.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace kelvarn::tour {

namespace {

using devbackend::ReleaseDeliveryMode;

// Nothing is installed during the tour: the updater works in the tour's data folder and its last
// step returns instead of starting the install script and ending the program.
void keepTheUpdateHere() {
    Updater& updater = Updater::instance();
    const QString folder = QDir(appDataDir()).filePath(QStringLiteral("updates"));
    QDir().mkpath(folder);
    updater.setWorkFolder(folder);
    updater.setInstallStep([](const QString&) {});
}

void closeDialog(Tour& tour, const QString& name) {
    if (auto* dialog = tour.find<QDialog>(name))
        dialog->reject();
    tour.waitUntil([&] { return tour.find(name) == nullptr; }, name + QStringLiteral(" to close"));
}

void waitForStatus(Tour& tour, const QString& text) {
    tour.waitUntil(
        [&] {
            auto* status = tour.find<QLabel>(QStringLiteral("optionalUpdateStatus"));
            return status && status->text().startsWith(text);
        },
        QStringLiteral("the update status ") + text);
}

const StepRegistration steps{
    {QStringLiteral("70-settings-app.png"),
     [](Tour& tour) {
         openSettingsPage(tour, QStringLiteral("App"));
         tour.require(QStringLiteral("softwareSettingsContent"));
         // The running release is the newest one.
         tour.backend->publishRelease(403, QStringLiteral("4.0.3"), 0);
         tour.click(QStringLiteral("checkUpdateButton"));
         tour.waitUntil(
             [&] {
                 auto* text = tour.find<QLabel>(QStringLiteral("noticeText"));
                 return text && text->text() == QStringLiteral("当前已是最新版本");
             },
             QStringLiteral("the notice that this release is current"));
         tour.settle(300);
     }},
    {QStringLiteral("71-wechat-binding.png"),
     [](Tour& tour) {
         dismissNotice(tour);
         tour.click(QStringLiteral("wechatNoticeSwitch"));
         tour.require(QStringLiteral("wechatBindingQr"));
         tour.settle(300);
     }},
    {QStringLiteral("72-update-optional.png"),
     [](Tour& tour) {
         closeDialog(tour, QStringLiteral("wechatBindingDialog"));
         keepTheUpdateHere();
         tour.backend->publishRelease(405, QStringLiteral("4.0.5"), 0);
         tour.click(QStringLiteral("checkUpdateButton"));
         tour.require(QStringLiteral("optionalUpdateDialog"));
         tour.settle(300);
     }},
    {QStringLiteral("73-update-progress.png"),
     [](Tour& tour) {
         // The stand-in sends half of the archive and holds the rest back.
         tour.backend->setReleaseDelivery(ReleaseDeliveryMode::HeldHalfway);
         tour.click(QStringLiteral("optionalUpdateButton"));
         tour.waitUntil(
             [&] {
                 auto* bar = tour.find<QProgressBar>(QStringLiteral("optionalUpdateProgress"));
                 return bar && bar->value() > 0;
             },
             QStringLiteral("the download halfway"));
         tour.settle(300);
     }},
    {QStringLiteral("74-update-failed.png"),
     [](Tour& tour) {
         // The rest of the archive arrives altered, so its signature no longer holds.
         tour.backend->setReleaseDelivery(ReleaseDeliveryMode::Corrupted);
         waitForStatus(tour, QStringLiteral("下载失败，请重试"));
         tour.backend->setReleaseDelivery(ReleaseDeliveryMode::Whole);
         tour.settle(300);
     }},
};

} // namespace

} // namespace kelvarn::tour
