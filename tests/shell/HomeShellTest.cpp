// The home shell over a real workspace file, and its way back to the login page against the
// in-process stand-in backend.
#include "DevBackendFixture.h"
#include "ShellTestSupport.h"
#include "support/AwaitTask.h"

#include "account/SessionStore.h"
#include "shell/AppRoot.h"
#include "shell/HomeShell.h"
#include "shell/SettingsPage.h"
#include "shell/WindowManager.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceLock.h"
#include "storage/WorkspaceRegistry.h"
#include "watchlist/WatchListScreen.h"
#include "watchlist/WatchListStore.h"

#include <QAbstractButton>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <chrono>

using namespace kelvarn;
using namespace std::chrono_literals;

namespace {

// The uid written into the workspace as its user_uid setting.
const QString kUid = QStringLiteral("10001");

// Dates as the watch list stores them; dayFromToday(-3) is three days ago.
QString dayFromToday(int days) {
    return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

// True only when the navigation button is shown and checked, that is, when it is the current item.
bool isCurrent(const QString& item) {
    auto* button = shownWidget<QAbstractButton>(item);
    return button && button->isChecked();
}

// Each test gets its own app folder and a freshly created workspace owned by kUid.
class HomeShellTest : public TemporaryAppFolder {
protected:
    void SetUp() override {
        TemporaryAppFolder::SetUp();
        workspace = WorkspaceDatabase(kUid, newWorkspaceId());
        awaitTask(workspace.open());
        awaitTask(workspace.setSetting(QStringLiteral("user_uid"), kUid));
    }
    // The shell goes first, so nothing that was given the workspace outlives its closing.
    void TearDown() override {
        shell.reset();
        awaitTask(workspace.close());
        TemporaryAppFolder::TearDown();
    }

    // Judging by the tests, the timings are the save delay, the delay before the expiry check and
    // how long a requested settings sub-page is kept. Returns only after restoring has finished,
    // within 10 seconds.
    HomeShell& open(ShellTimings timings = {10ms, 10ms, 50ms}) {
        shell = std::make_unique<HomeShell>(
            workspace, QStringLiteral("用户"), [] {}, nullptr, timings);
        shell->resize(1200, 850);
        shell->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shell->isRestoring(); }, 10000));
        return *shell;
    }
    // Replaces the whole watch list with one row per date, named n0.com, n1.com and so on; an
    // empty date gives a row without an expiry.
    void follow(const QList<QString>& expiryDates) {
        WatchListStore store(workspace.database());
        awaitTask(store.deleteAll());
        QList<WatchInsertRow> rows;
        for (const QString& date : expiryDates) {
            WatchFields fields;
            fields.expDate = date;
            rows.append(
                {QStringLiteral("n%1.com").arg(rows.size()), QStringLiteral(".com"), fields});
        }
        awaitTask(store.addRows(rows));
    }

    WorkspaceDatabase workspace;
    std::unique_ptr<HomeShell> shell;
};

} // namespace

TEST_F(HomeShellTest, AFreshWorkspaceOpensOnTheGeneratorWithNothingTicked) {
    HomeShell& home = open();
    EXPECT_EQ(home.currentPage(), HomeShell::Generator);
    EXPECT_TRUE(isCurrent(QStringLiteral("navItem0")));
    const GeneratorState& state = home.generatorState();
    for (const char* suffix :
         {".com", ".net", ".cc", ".cn", ".com.cn", ".net.cn", ".top", ".xyz", ".vip"}) {
        ASSERT_TRUE(state.suffixes.contains(QString::fromLatin1(suffix))) << suffix;
        EXPECT_FALSE(state.suffixes.value(QString::fromLatin1(suffix))) << suffix;
    }
    EXPECT_EQ(state.whoisFields,
              (QStringList{QStringLiteral("regDate"), QStringLiteral("expDate"),
                           QStringLiteral("registrar"), QStringLiteral("registryName"),
                           QStringLiteral("registryEmail"), QStringLiteral("status"),
                           QStringLiteral("nameServer")}));
    EXPECT_EQ(state.queryTabValue, QStringLiteral("whois"));
    // Every configured suffix has its tick, the common ones and the rest of the default table.
    EXPECT_EQ(home.suffixList().size(), 89);
    for (const SuffixSetting& setting : home.suffixList())
        EXPECT_FALSE(state.suffixes.value(setting.suffix, true)) << setting.suffix.toStdString();
    // Restoring saves nothing.
    EXPECT_TRUE(awaitTask(workspace.getSetting(QStringLiteral("generator_state"))).isEmpty());
    // The banner stands above the generator, the links under every page.
    EXPECT_NE(shownWidget(QStringLiteral("promotionBannerSlot")), nullptr);
    EXPECT_NE(shownWidget(QStringLiteral("bottomLinks")), nullptr);
    home.showPage(HomeShell::Query);
    EXPECT_EQ(shownWidget(QStringLiteral("promotionBannerSlot")), nullptr);
}

// With a 400 ms save delay the four changes fall within one wait and must give a single write.
TEST_F(HomeShellTest, ChangesCloseTogetherAreWrittenOnceAndRestoredNextTime) {
    HomeShell& home = open({400ms, 10ms, 50ms});
    QSignalSpy saved(&home, &HomeShell::generatorStateSaved);
    home.setSuffixTick(QStringLiteral(".com"), true);
    home.setSuffixTick(QStringLiteral(".top"), true);
    home.setQueryTabValue(QStringLiteral("deleteTime"));
    home.setPasteBox(QStringLiteral("velmora.com"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() > 0; }, 10000));
    // Lets a second, late save signal arrive before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(saved.count(), 1);

    const QJsonObject stored =
        QJsonDocument::fromJson(
            awaitTask(workspace.getSetting(QStringLiteral("generator_state"))).toUtf8())
            .object();
    EXPECT_TRUE(
        stored.value(QStringLiteral("suffixes")).toObject().value(QStringLiteral(".com")).toBool());
    EXPECT_TRUE(
        stored.value(QStringLiteral("suffixes")).toObject().value(QStringLiteral(".top")).toBool());
    EXPECT_EQ(stored.value(QStringLiteral("queryTabValue")).toString(),
              QStringLiteral("deleteTime"));
    // All seven default whois fields are stored too.
    EXPECT_EQ(stored.value(QStringLiteral("whoisFields")).toArray().size(), 7);

    // Destroying and reopening the shell reads the state back from the workspace.
    shell.reset();
    HomeShell& again = open();
    EXPECT_TRUE(again.generatorState().suffixes.value(QStringLiteral(".com")));
    EXPECT_FALSE(again.generatorState().suffixes.value(QStringLiteral(".net")));
    EXPECT_EQ(again.generatorState().queryTabValue, QStringLiteral("deleteTime"));
}

TEST_F(HomeShellTest, TheExpiryReminderNamesWhatHasExpiredAndWhatExpiresSoon) {
    struct Case {
        const char* name;
        QList<QString> expiries;
        QString expiredLine;  // empty: no such line
        QString expiringLine; // empty: no such line
    };
    // Today counts as expired, so 0 and -3 make 2 and the undated row is ignored; 1 and 30 days
    // are within the 30-day window and 31 is not.
    const Case cases[] = {
        {"expired only",
         {dayFromToday(0), dayFromToday(-3), QString()},
         QStringLiteral("• 您有 2 个关注域名已过期"),
         {}},
        {"expiring only",
         {dayFromToday(1), dayFromToday(30), dayFromToday(31)},
         {},
         QStringLiteral("• 您有 2 个关注域名将在 30 天内到期")},
        {"both",
         {dayFromToday(-1), dayFromToday(5)},
         QStringLiteral("• 您有 1 个关注域名已过期"),
         QStringLiteral("• 您有 1 个关注域名将在 30 天内到期")},
    };
    // Each case replaces the rows and opens a new shell, destroyed at the end of the loop.
    for (const Case& c : cases) {
        follow(c.expiries);
        open();
        auto* advice = awaitShown<QLabel>(QStringLiteral("reminderAdvice"));
        ASSERT_NE(advice, nullptr) << c.name;
        EXPECT_EQ(advice->text(), QStringLiteral("建议您及时处理，以免遗忘。"));
        EXPECT_EQ(shownWidget<QLabel>(QStringLiteral("reminderTitle"))->text(),
                  QStringLiteral("关注域名到期提醒"));
        auto* expired = shownWidget<QLabel>(QStringLiteral("reminderExpired"));
        auto* expiring = shownWidget<QLabel>(QStringLiteral("reminderExpiring"));
        EXPECT_EQ(expired ? expired->text() : QString(), c.expiredLine) << c.name;
        EXPECT_EQ(expiring ? expiring->text() : QString(), c.expiringLine) << c.name;
        // Dismissing the reminder leaves the shell on the generator.
        clickShown(QStringLiteral("reminderLater"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !shownWidget(QStringLiteral("expiryReminder")); }));
        EXPECT_EQ(shell->currentPage(), HomeShell::Generator) << c.name;
        shell.reset();
    }
}

TEST_F(HomeShellTest, NothingToRemindOfShowsNoReminder) {
    // 31 days out is beyond the window and a row without a date is ignored.
    follow({dayFromToday(31), QString()});
    open();
    // The check runs 10 ms after opening; a generous wait leaves it time to come.
    QTest::qWait(300);
    EXPECT_EQ(shownWidget(QStringLiteral("expiryReminder")), nullptr);
}

TEST_F(HomeShellTest, ViewNowOpensTheWatchListOnTheExpiringEntriesOnce) {
    follow({dayFromToday(3)});
    HomeShell& home = open();
    clickShown(QStringLiteral("reminderView"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.currentPage() == HomeShell::WatchList; }));
    EXPECT_TRUE(isCurrent(QStringLiteral("navItem2")));
    auto* page = qobject_cast<WatchListScreen*>(shownWidget(QStringLiteral("watchListScreen")));
    ASSERT_NE(page, nullptr);
    // 2 is the filter on soon-expiring entries, 0 the whole list; the reminder's filter applies to
    // one visit only.
    EXPECT_EQ(page->expiryFilter(), 2) << "opens on the entries that expire soon";

    clickShown(QStringLiteral("navItem0"));
    clickShown(QStringLiteral("navItem2"));
    EXPECT_EQ(home.currentPage(), HomeShell::WatchList);
    page = qobject_cast<WatchListScreen*>(shownWidget(QStringLiteral("watchListScreen")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->expiryFilter(), 0) << "later visits show the whole list";
}

// The requested sub-page is kept 300 ms; without it the settings open on the dictionary page.
TEST_F(HomeShellTest, ARequestedSettingsSubPageIsForgottenAfterAWhile) {
    HomeShell& home = open({10ms, 10ms, 300ms});
    home.openSettings(QStringLiteral("Suffix"));
    EXPECT_EQ(home.currentPage(), HomeShell::Settings);
    EXPECT_TRUE(isCurrent(QStringLiteral("settingsItemSuffix")));
    EXPECT_FALSE(isCurrent(QStringLiteral("settingsItemDictionary")));

    // Within the key's lifetime (no event has run since) the settings open on it again.
    clickShown(QStringLiteral("navItem0"));
    clickShown(QStringLiteral("navItem4"));
    EXPECT_TRUE(isCurrent(QStringLiteral("settingsItemSuffix")));

    // Once the key is cleared, settings fall back to the dictionary page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.settingsStartKey().isEmpty(); }));
    clickShown(QStringLiteral("navItem0"));
    clickShown(QStringLiteral("navItem4"));
    EXPECT_TRUE(isCurrent(QStringLiteral("settingsItemDictionary")));

    clickShown(QStringLiteral("settingsItemApp"));
    EXPECT_TRUE(isCurrent(QStringLiteral("settingsItemApp")));
    EXPECT_NE(awaitShown(QStringLiteral("workspaceManagement")), nullptr);
    // The agreement page shows either the text or a failure notice, depending on whether loading
    // worked.
    clickShown(QStringLiteral("settingsItemProtocol"));
    EXPECT_TRUE(shownWidget(QStringLiteral("agreementView")) ||
                shownWidget(QStringLiteral("agreementFailed")));
}

// Logout, from the button and from a renewal the backend refuses, through the real root view.
class ShellLogoutTest : public DevBackendFixture {
protected:
    // Points all app data at a temporary folder, so created workspaces and locks stay inside it.
    void SetUp() override {
        DevBackendFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        setAppDataDirOverride(folder.path());
    }
    // Frees any workspace lock this process still holds before the backend stops.
    void TearDown() override {
        releaseCurrentWorkspaceLock();
        DevBackendFixture::TearDown();
    }
    QTemporaryDir folder;
};

TEST_F(ShellLogoutTest, LogoutReturnsToTheLoginPageAtTheLoginSize) {
    struct Case {
        const char* name;
        std::function<void(HomeShell&)> trigger;
    };
    const Case cases[] = {
        {"退出",
         [](HomeShell&) {
             clickShown(QStringLiteral("logoutButton"));
         }},
        {"renewal refused with 100002",
         [](HomeShell& home) {
             // An access token the backend refuses makes the renewal fail with 100002, which must
             // log out just like the button.
             SessionStore::instance().setAccessToken(QStringLiteral("refused"));
             home.renewalTimer().renewNow();
         }},
    };
    const QString uid = QStringLiteral("20002");
    // A workspace with the picker skipped makes a login open it directly.
    const Workspace entered = awaitTask(createWorkspace(uid, QStringLiteral("工作")));
    awaitTask(setSkipWorkspacePicker(uid, true));
    for (const Case& c : cases) {
        QWidget window;
        WindowManager windows(window);
        windows.prepare(QStringLiteral("VelmoraQuarvo软件"));
        WorkspaceDatabase startup;
        awaitTask(startup.open());
        auto* root = new AppRoot(startup, windows, &window);
        (new QVBoxLayout(&window))->addWidget(root);
        SessionStore::instance().setAccessToken(QStringLiteral("some-token"));

        // Login opens the workspace asynchronously; the wait ends when the home shell exists.
        root->onLoginSuccess(uid);
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->homeShell() != nullptr; }, 10000)) << c.name;
        // Signed in, the window takes the work size.
        EXPECT_EQ(window.size(), windows.workSize()) << c.name;
        c.trigger(*root->homeShell());

        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !root->isSignedIn() && root->loginPage(); }, 10000))
            << c.name;
        // Back at the login page, the window returns to 700 × 450 and the session token is
        // cleared.
        EXPECT_EQ(window.size(), QSize(700, 450)) << c.name;
        EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty()) << c.name;
        // The workspace was given back, with its user_uid emptied.
        const auto lock =
            awaitTask(tryLockWorkspaceDir(StoragePaths::workspaceFolder(uid, entered.id)));
        EXPECT_TRUE(lock) << c.name;
        if (lock)
            lock->release();
        WorkspaceDatabase reopened(uid, entered.id);
        awaitTask(reopened.open());
        EXPECT_TRUE(awaitTask(reopened.getSetting(QStringLiteral("user_uid"))).isEmpty()) << c.name;
        awaitTask(reopened.close());
        // The root goes before the startup database it was given is closed.
        delete root;
        awaitTask(startup.close());
    }
}
