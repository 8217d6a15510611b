// The software settings page against the in-process stand-in backend, a real workspace file and
// registry in a temporary folder, and the real updater (its install step replaced).
#include "DevBackendFixture.h"
#include "ShellTestSupport.h"
#include "support/AwaitTask.h"

#include "BuildConfig.h"
#include "account/DeviceIdentity.h"
#include "settings/QrCodeView.h"
#include "settings/SoftwareSettingsPage.h"
#include "settings/Updater.h"
#include "settings/WechatNotice.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"
#include "ui/NoticeBar.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <httplib.h>

using namespace kelvarn;
using devbackend::ReleaseDeliveryMode;

namespace {

// Fixture that gives each test a temporary app-data folder, a published release, and whole-archive
// delivery by default.
class SoftwareSettingsPageTest : public DevBackendFixture {
protected:
    void SetUp() override {
        DevBackendFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        setAppDataDirOverride(folder.path());
        // Publishes the running build's own version, so an update check finds nothing newer unless
        // a test publishes a later release.
        backend().publishRelease(build::versionCode, QString::fromUtf8(build::versionText), 0);
        backend().setReleaseDelivery(ReleaseDeliveryMode::Whole);
    }
    // Dialogs are scheduled with deleteLater, and the posted DeferredDelete events are sent at
    // once. This makes them go before the workspace closes and its lock is released.
    void TearDown() override {
        delete page;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top))
                top->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (workspace)
            awaitTask(workspace->close());
        releaseCurrentWorkspaceLock();
        DevBackendFixture::TearDown();
    }

    // A signed-in account of its own per test, so that bindings do not carry over.
    QString signInNewAccount() {
        // The static counter keeps account names and phone numbers unique across tests in one run.
        // The count is padded to four digits, so 1 gives 13800000001.
        static int accounts = 0;
        const QString account = QStringLiteral("settings%1").arg(++accounts);
        const qint64 uid =
            backend().addUser(account, QStringLiteral("pw"),
                              QStringLiteral("1380000%1").arg(accounts, 4, 10, QLatin1Char('0')));
        signIn(account, QStringLiteral("pw"), awaitTask(getDeviceIdentifier()), uid);
        // Returns the backend uid as text; tests use it both as the folder uid and as user_uid.
        return QString::number(uid);
    }

    // Opens the page over a workspace of folderUid in use, with userUid stored as user_uid.
    void openPage(const QString& folderUid, const QString& userUid,
                  const QList<std::pair<QString, QString>>& settings = {}) {
        // Creates two workspaces in the folder and opens the first, so the page lists one in use
        // and one other. The extra settings are written before the page is built, so the page
        // reads them on load.
        inUse = awaitTask(createWorkspace(folderUid, QStringLiteral("在用")));
        other = awaitTask(createWorkspace(folderUid, QStringLiteral("另一个")));
        workspace.emplace(folderUid, inUse.id);
        awaitTask(workspace->open());
        awaitTask(workspace->setSetting(QStringLiteral("user_uid"), userUid));
        for (const auto& [key, value] : settings)
            awaitTask(workspace->setSetting(key, value));
        window.resize(1000, 700);
        window.show();
        page = new SoftwareSettingsPage(*workspace, &window);
        // Records each address in place of opening a browser and reports success.
        page->setLinkOpener([this](const QUrl& address) {
            opened.append(address);
            return true;
        });
        page->resize(window.size());
        page->show();
        // Loading is asynchronous: the page must start in the loading state and finish within ten
        // seconds.
        EXPECT_TRUE(page->isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isLoading(); }, 10000));
    }

    QString setting(const QString& key) const { return awaitTask(workspace->getSetting(key)); }
    QAbstractButton* wechatSwitch() const {
        return page->findChild<QAbstractButton*>(QStringLiteral("wechatNoticeSwitch"));
    }
    // Returns the text of the first visible notice bar on any top-level window, or an empty string
    // when none is shown.
    static QString notice() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            NoticeBar* bar = NoticeBar::of(top);
            if (bar && bar->isVisible())
                return bar->text();
        }
        return {};
    }
    // Waits up to ten seconds for exactly this notice; on timeout it records a failure that
    // includes the notice actually shown.
    static bool awaitNotice(const QString& text) {
        const bool shown = QTest::qWaitFor([&] { return notice() == text; }, 10000);
        EXPECT_TRUE(shown) << "notice " << text.toStdString() << ", shown "
                           << notice().toStdString();
        return shown;
    }
    // Reads the error property of the visible notice bar; returns false when no bar is shown.
    static bool noticeIsError() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            NoticeBar* bar = NoticeBar::of(top);
            if (bar && bar->isVisible())
                return bar->property("error").toBool();
        }
        return false;
    }
    // Binds the account as the scan of the QR code does.
    static void scan(const QString& qrUrl) {
        const auto reply = fetch(qrUrl);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
    }

    QTemporaryDir folder;
    Workspace inUse;
    Workspace other;
    std::optional<WorkspaceDatabase> workspace;
    QWidget window;
    SoftwareSettingsPage* page = nullptr;
    QList<QUrl> opened;
};

// Parameters: the stored user_uid, the id the page should show, and the settings key behind the
// notice switch.
struct StoredUser {
    const char* userUid;
    const char16_t* shownId;
    const char* noticeKey;
};

class StoredUserTest : public SoftwareSettingsPageTest,
                       public testing::WithParamInterface<StoredUser> {};

// Stores 1 under the notice key and checks that the page shows the user, the version and the
// switch turned on. It then turns the switch off and expects 0 under the same key.
TEST_P(StoredUserTest, ShowsTheUserTheReleaseAndTheStoredNoticeSwitch) {
    const QString userUid = QString::fromUtf8(GetParam().userUid);
    const QString noticeKey = QString::fromUtf8(GetParam().noticeKey);
    openPage(QStringLiteral("10001"), userUid, {{noticeKey, QStringLiteral("1")}});
    EXPECT_EQ(wechatNoticeKey(userUid), noticeKey);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("currentUserId"))->text(),
              QString::fromUtf16(GetParam().shownId));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("currentVersion"))->text(),
              QStringLiteral("4.0.3"));
    EXPECT_TRUE(wechatSwitch()->isChecked());

    // Off needs no backend: "0" under the same key.
    QTest::mouseClick(wechatSwitch(), Qt::LeftButton);
    awaitNotice(QStringLiteral("已关闭微信通知"));
    EXPECT_EQ(setting(noticeKey), QStringLiteral("0"));
    EXPECT_FALSE(wechatSwitch()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Users, StoredUserTest,
    testing::Values(StoredUser{"10001", u"10001", "wx_notice_open_10001"},
                    // No user id stored: the administrator, whose key has nothing after the prefix.
                    StoredUser{"", u"管理员", "wx_notice_open_"}));

// Scanning before the page opens leaves the account already bound, so switching on stores 1 and
// opens no dialog.
TEST_F(SoftwareSettingsPageTest, AnAccountAlreadyBoundSwitchesOnWithoutTheDialog) {
    const QString uid = signInNewAccount();
    scan(awaitTask(checkWechatBinding()).qrUrl);
    openPage(uid, uid);
    ASSERT_FALSE(wechatSwitch()->isChecked());

    QTest::mouseClick(wechatSwitch(), Qt::LeftButton);
    awaitNotice(QStringLiteral("已开启微信通知"));
    EXPECT_EQ(setting(QStringLiteral("wx_notice_open_") + uid), QStringLiteral("1"));
    EXPECT_TRUE(wechatSwitch()->isChecked());
    EXPECT_EQ(shownWidget(QStringLiteral("wechatBindingDialog")), nullptr);
}

// Clicking done before the scan gives an error notice, keeps the dialog open, and stores nothing.
// After the scan, done closes the dialog, stores 1, and turns the switch on.
TEST_F(SoftwareSettingsPageTest, BindingByQrCodeFailsUntilTheCodeIsScannedThenSwitchesOn) {
    const QString uid = signInNewAccount();
    openPage(uid, uid);

    QTest::mouseClick(wechatSwitch(), Qt::LeftButton);
    auto* code = awaitShown<QrCodeView>(QStringLiteral("wechatBindingQr"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->size(), QSize(150, 150));
    // A QR code matrix is at least 21 modules wide.
    EXPECT_GT(code->matrix().size, 20);
    // The page puts the binding address in the QR view's tooltip; it must point at the backend's
    // wxbind path with a ticket.
    const QString qrUrl = code->toolTip();
    EXPECT_TRUE(qrUrl.startsWith(backend().baseUrl() + QStringLiteral("/web/wxbind?ticket=")));
    EXPECT_FALSE(wechatSwitch()->isChecked());

    clickShown(QStringLiteral("wechatBindingDone"));
    awaitNotice(QStringLiteral("绑定失败，请确认扫码成功"));
    EXPECT_TRUE(noticeIsError());
    EXPECT_NE(shownWidget(QStringLiteral("wechatBindingDialog")), nullptr);
    EXPECT_EQ(setting(QStringLiteral("wx_notice_open_") + uid), QString());

    scan(qrUrl);
    clickShown(QStringLiteral("wechatBindingDone"));
    awaitNotice(QStringLiteral("绑定成功"));
    EXPECT_EQ(shownWidget(QStringLiteral("wechatBindingDialog")), nullptr);
    EXPECT_EQ(setting(QStringLiteral("wx_notice_open_") + uid), QStringLiteral("1"));
    EXPECT_TRUE(wechatSwitch()->isChecked());
}

TEST_F(SoftwareSettingsPageTest, CancellingTheBindingLeavesTheNoticeOff) {
    const QString uid = signInNewAccount();
    openPage(uid, uid);
    QTest::mouseClick(wechatSwitch(), Qt::LeftButton);
    clickShown(QStringLiteral("wechatBindingCancel"));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return shownWidget(QStringLiteral("wechatBindingDialog")) == nullptr; }));
    // Lets the page handle the closed dialog before the switch is checked; it must be off and
    // enabled again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(wechatSwitch()->isChecked());
    EXPECT_TRUE(wechatSwitch()->isEnabled());
    EXPECT_EQ(setting(QStringLiteral("wx_notice_open_") + uid), QString());
}

TEST_F(SoftwareSettingsPageTest, AnUnreachableServiceShowsItsMessageAndTheSwitchStaysOff) {
    // The page loads first; the API base changes only afterwards, so only the actions that follow
    // fail.
    openPage(QStringLiteral("10001"), QStringLiteral("10001"));
    // Nothing listens on the discard port.
    qputenv("KELVARN_API_BASE", "http://127.0.0.1:9");

    QTest::mouseClick(wechatSwitch(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return notice().startsWith(QStringLiteral("异常: ")); }, 15000))
        << notice().toStdString();
    EXPECT_TRUE(noticeIsError());
    EXPECT_FALSE(wechatSwitch()->isChecked());
    EXPECT_EQ(shownWidget(QStringLiteral("wechatBindingDialog")), nullptr);
    EXPECT_EQ(setting(QStringLiteral("wx_notice_open_10001")), QString());

    // Nor does an unreachable version service pass for "this release is current".
    page->findChild<QAbstractButton*>(QStringLiteral("checkUpdateButton"))->click();
    // The update check reports its failure with its own prefix ahead of the same service message,
    // again as an error.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return notice().startsWith(QStringLiteral("检查更新失败: 异常: ")); }, 15000))
        << notice().toStdString();
    EXPECT_TRUE(noticeIsError());
}

// Clicking delete on the row of the workspace in use shows a notice, opens no confirmation, and
// leaves both workspaces in place.
TEST_F(SoftwareSettingsPageTest, TheWorkspaceInUseIsNeverDeletedAndThePickerSwitchStoresSkip) {
    openPage(QStringLiteral("10001"), QStringLiteral("10001"));
    for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("managedWorkspaceRow"))) {
        if (row->property("workspaceId").toString() == inUse.id)
            QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("managedWorkspaceDelete")),
                              Qt::LeftButton);
    }
    awaitNotice(QStringLiteral("当前正在使用的工作空间不能删除"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownWidget(QStringLiteral("deleteConfirmDialog")), nullptr);
    EXPECT_EQ(awaitTask(listWorkspaces(QStringLiteral("10001"))).size(), 2);

    // The picker switch starts on. Turning it off must store skip for this folder, which is
    // checked by polling.
    auto* picker = page->findChild<QAbstractButton*>(QStringLiteral("pickerAtLoginSwitch"));
    ASSERT_TRUE(picker->isChecked());
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Space); // the switch answers the keyboard like a button
    ASSERT_TRUE(
        QTest::qWaitFor([] { return awaitTask(getSkipWorkspacePicker(QStringLiteral("10001"))); }));
    EXPECT_FALSE(picker->isChecked());
}

TEST_F(SoftwareSettingsPageTest, HelpOpensTheHelpPageInTheBrowser) {
    openPage(QStringLiteral("10001"), QStringLiteral("10001"));
    page->findChild<QAbstractButton*>(QStringLiteral("helpButton"))->click();
    // The help button passes build::urlHelp to the link opener set in openPage.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromUtf8(build::urlHelp))});
}

// Points the updater at a temporary work folder and replaces its install step. The new step
// records the script path and the status label's text at that moment. The page is opened in SetUp.
class UpdateCheckTest : public SoftwareSettingsPageTest {
protected:
    void SetUp() override {
        SoftwareSettingsPageTest::SetUp();
        Updater& updater = Updater::instance();
        updater.setWorkFolder(work.path());
        updater.setInstallStep([this](const QString& script) {
            installedScript = script;
            if (const auto* status = shownWidget<QLabel>(QStringLiteral("optionalUpdateStatus")))
                statusAtInstall = status->text();
        });
        openPage(QStringLiteral("10001"), QStringLiteral("10001"));
    }
    void TearDown() override {
        // The updater is a single shared instance, so both settings are undone for later tests.
        Updater::instance().setInstallStep({});
        Updater::instance().setWorkFolder({});
        SoftwareSettingsPageTest::TearDown();
    }
    void checkForUpdate() const {
        page->findChild<QAbstractButton*>(QStringLiteral("checkUpdateButton"))->click();
    }
    // The folder the updater extracts a version into: update_extracted_ followed by the version.
    QString extractionFolder(const QString& version) const {
        return QDir(work.path()).filePath(QStringLiteral("update_extracted_") + version);
    }

    QTemporaryDir work;
    QString installedScript;
    QString statusAtInstall;
};

// With only the running release published, the check reports it as current in a non-error notice
// and opens no dialog.
TEST_F(UpdateCheckTest, TheRunningReleaseIsCurrent) {
    checkForUpdate();
    awaitNotice(QStringLiteral("当前已是最新版本"));
    EXPECT_FALSE(noticeIsError());
    EXPECT_EQ(shownWidget(QStringLiteral("optionalUpdateDialog")), nullptr);
}

TEST_F(UpdateCheckTest, ANewerReleaseDownloadsWithProgressAndHandsOverToTheInstallStep) {
    // Code 405 with text 4.0.5 is newer than the running release, so the check offers an update.
    backend().publishRelease(405, QStringLiteral("4.0.5"), 0);
    checkForUpdate();
    auto* title = awaitShown<QLabel>(QStringLiteral("optionalUpdateTitle"));
    ASSERT_NE(title, nullptr);
    // The title is HTML, so it is converted to plain text and its non-breaking spaces are replaced
    // before comparing.
    const QString shownTitle =
        QTextDocumentFragment::fromHtml(title->text()).toPlainText().replace(QChar(0xA0), u' ');
    EXPECT_EQ(shownTitle, QStringLiteral("VelmoraQuarvo软件 for Windows 4.0.5"));
    EXPECT_EQ(shownWidget<QLabel>(QStringLiteral("optionalUpdateNotes"))->text(),
              QStringLiteral("修复已知问题，优化用户体验"));
    EXPECT_EQ(shownWidget(QStringLiteral("optionalUpdateStatus")), nullptr);

    // The stand-in sends half of the archive and waits: the dialog shows the download midway.
    backend().setReleaseDelivery(ReleaseDeliveryMode::HeldHalfway);
    clickShown(QStringLiteral("optionalUpdateButton"));
    auto* progress = awaitShown<QProgressBar>(QStringLiteral("optionalUpdateProgress"));
    ASSERT_NE(progress, nullptr);
    // While delivery is held, progress must rise above zero but stay below its maximum. The update
    // button is disabled and nothing is installed yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() > 0; }, 10000));
    EXPECT_LT(progress->value(), progress->maximum());
    const auto* status = shownWidget<QLabel>(QStringLiteral("optionalUpdateStatus"));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("正在下载更新: ")))
        << status->text().toStdString();
    EXPECT_FALSE(shownWidget(QStringLiteral("optionalUpdateButton"))->isEnabled());
    EXPECT_TRUE(installedScript.isEmpty());

    // Switching back to whole delivery lets the download finish. The install step then receives
    // update.bat in the work folder, and the archive's README.txt has been extracted.
    backend().setReleaseDelivery(ReleaseDeliveryMode::Whole);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installedScript.isEmpty(); }, 15000));
    EXPECT_EQ(statusAtInstall, QStringLiteral("下载完成，正在准备安装..."));
    EXPECT_EQ(installedScript, QDir(work.path()).filePath(QStringLiteral("update.bat")));
    EXPECT_TRUE(QFileInfo::exists(
        QDir(extractionFolder(QStringLiteral("4.0.5"))).filePath(QStringLiteral("README.txt"))));
}

// A corrupted archive ends with a failure status marked with the error role, and the progress bar
// is flagged failed and reset to 0. Nothing is installed and no extraction folder is made.
TEST_F(UpdateCheckTest, AnArchiveWhoseSignatureFailsShowsTheFailureAndInstallsNothing) {
    backend().publishRelease(406, QStringLiteral("4.0.6"), 0);
    backend().setReleaseDelivery(ReleaseDeliveryMode::Corrupted);
    checkForUpdate();
    clickShown(QStringLiteral("optionalUpdateButton"));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto* status = shownWidget<QLabel>(QStringLiteral("optionalUpdateStatus"));
            return status && status->text() == QStringLiteral("下载失败，请重试");
        },
        15000));
    const auto* status = shownWidget<QLabel>(QStringLiteral("optionalUpdateStatus"));
    EXPECT_EQ(status->property("role").toString(), QStringLiteral("error"));
    const auto* progress = shownWidget<QProgressBar>(QStringLiteral("optionalUpdateProgress"));
    EXPECT_TRUE(progress->property("failed").toBool());
    EXPECT_EQ(progress->value(), 0);
    EXPECT_TRUE(installedScript.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(extractionFolder(QStringLiteral("4.0.6"))));
    // The user may try again.
    EXPECT_TRUE(shownWidget(QStringLiteral("optionalUpdateButton"))->isEnabled());
    // The later button closes the dialog.
    clickShown(QStringLiteral("optionalUpdateLater"));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return shownWidget(QStringLiteral("optionalUpdateDialog")) == nullptr; }));
}

} // namespace
