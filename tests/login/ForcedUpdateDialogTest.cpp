/*
 * Checks the forced update dialog, first its status text as a function of progress and failure,
 * then a live run against the development backend. The live run reads a forced release and gives
 * the shared Updater a temporary work folder and an install step that only records its script. It
 * then drives one dialog to a failed download and a second one to a finished download.
 */
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "settings/ForcedUpdateDialog.h"
#include "settings/UpdateCheck.h"
#include "settings/Updater.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarn;

namespace {

TEST(ForcedUpdateDialog, StatusLineFollowsTheProgress) {
    struct Case {
        double progress;
        bool failed;
        QString expected;
    };
    // Progress is a fraction: 0.4567 shows as 45.7%, one decimal place, and 1 switches to the
    // preparing text; failed at 0.5 shows the failure text instead of a percentage.
    const Case cases[] = {
        {0, false, QStringLiteral("正在下载更新: 0.0%")},
        {0.4567, false, QStringLiteral("正在下载更新: 45.7%")},
        {1, false, QStringLiteral("下载完成，正在准备安装...")},
        {0.5, true, QStringLiteral("更新失败，请尝试手动下载")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForcedUpdateDialog::statusText(c.progress, c.failed), c.expected) << c.progress;
}

class ForcedUpdateDialogTest : public DevBackendFixture {};

// One run through the real updater: a failed download shows the red failure and lets the user
// try again; the release of the stand-in then downloads and reaches the install step.
TEST_F(ForcedUpdateDialogTest, TheDialogFollowsTheUpdaterWithoutWaitingForIt) {
    backend().publishRelease(404, QStringLiteral("4.0.4"), 404);
    const UpdateCheckResult release = awaitTask(checkForUpdate());
    // Published again before the ASSERT below, so it happens even when that assertion ends the
    // test.
    backend().publishRelease(403, QStringLiteral("4.0.3"), 0);
    ASSERT_TRUE(release.isForce);

    QTemporaryDir work;
    Updater& updater = Updater::instance();
    updater.setWorkFolder(work.path());
    QString installedScript;
    // The install step is replaced so no script runs; installedScript becoming non-empty marks
    // that the download finished.
    updater.setInstallStep([&](const QString& script) { installedScript = script; });

    QWidget window;
    window.resize(700, 450);
    window.show();
    UpdateCheckResult unreachable = release;
    // The same forced release with a loopback URL the download cannot reach, so the first dialog
    // fails.
    unreachable.url = QStringLiteral("http://127.0.0.1:9/kelvarn-4.0.4.exe");
    auto* failing = new ForcedUpdateDialog(&window, unreachable);
    failing->open();
    EXPECT_EQ(failing->width(), 420);
    auto* status = failing->findChild<QLabel*>(QStringLiteral("forcedUpdateStatus"));
    auto* progress = failing->findChild<QProgressBar*>(QStringLiteral("forcedUpdateProgress"));
    auto* button = failing->findChild<QPushButton*>(QStringLiteral("forcedUpdateButton"));
    // The status line stays hidden until the button starts a download.
    EXPECT_FALSE(status->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == QStringLiteral("更新失败，请尝试手动下载"); }));
    // After a failure the bar stays visible at 0 and carries the failed property, and the button
    // is enabled again for a retry.
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->value(), 0);
    EXPECT_TRUE(progress->property("failed").toBool());
    EXPECT_TRUE(button->isEnabled());
    delete failing;

    auto* dialog = new ForcedUpdateDialog(&window, release);
    dialog->open();
    status = dialog->findChild<QLabel*>(QStringLiteral("forcedUpdateStatus"));
    progress = dialog->findChild<QProgressBar*>(QStringLiteral("forcedUpdateProgress"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("forcedUpdateButton")),
                      Qt::LeftButton);
    // The click returned before the download ended: the window went on drawing meanwhile.
    EXPECT_TRUE(installedScript.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installedScript.isEmpty(); }));
    EXPECT_EQ(status->text(), QStringLiteral("下载完成，正在准备安装..."));
    EXPECT_EQ(progress->value(), progress->maximum());
    EXPECT_FALSE(progress->property("failed").toBool());
    delete dialog;
}

} // namespace
