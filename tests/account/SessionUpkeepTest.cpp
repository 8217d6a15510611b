// Token renewal and logout against the stand-in backend over HTTP.
#include "DevBackendFixture.h"

#include "account/DeviceIdentity.h"
#include "account/Logout.h"
#include "account/SessionStore.h"
#include "account/TokenRenewal.h"

using namespace kelvarn;

namespace {

class SessionUpkeepTest : public DevBackendFixture {
protected:
    // What a logout leaves behind in the shell it was given.
    struct LoggedOut {
        QString userUid;
        bool backAtLogin = false;
    };
    // Logs out of a shell whose workspace holds userUid.
    static LoggedOut logOut(const QString& userUid) {
        LoggedOut shell{userUid};
        QCoro::waitFor(logout({[&]() -> QCoro::Task<QString> { co_return shell.userUid; },
                               [&](QString value) -> QCoro::Task<void> {
                                   shell.userUid = value;
                                   co_return;
                               },
                               [&] {
                                   shell.backAtLogin = true;
                               }}));
        return shell;
    }
};

} // namespace

TEST_F(SessionUpkeepTest, RenewalReplacesTheToken) {
    const qint64 uid = backend().addUser(QStringLiteral("renew1"), QStringLiteral("pw"),
                                         QStringLiteral("13800000001"));
    signIn(QStringLiteral("renew1"), QStringLiteral("pw"), QCoro::waitFor(getDeviceIdentifier()),
           uid);
    const QString before = SessionStore::instance().accessToken();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(QCoro::waitFor(renewAccessToken()), RenewalOutcome::Renewed);
    EXPECT_NE(SessionStore::instance().accessToken(), before);
    EXPECT_FALSE(SessionStore::instance().accessToken().isEmpty());
}

TEST_F(SessionUpkeepTest, ExpiredSessionLogsOut) {
    SessionStore::instance().setAccessToken(QStringLiteral("no-longer-valid"));
    EXPECT_EQ(QCoro::waitFor(renewAccessToken()), RenewalOutcome::Expired);
    EXPECT_EQ(SessionStore::instance().accessToken(), QStringLiteral("no-longer-valid"));

    const LoggedOut shell = logOut(QStringLiteral("not-a-number"));
    EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_TRUE(shell.userUid.isEmpty());
    EXPECT_TRUE(shell.backAtLogin);
}

TEST_F(SessionUpkeepTest, RenewalFailureOfAnotherKindChangesNothing) {
    qputenv("KELVARN_API_BASE", "http://127.0.0.1:1");
    SessionStore::instance().setAccessToken(QStringLiteral("kept"));
    EXPECT_EQ(QCoro::waitFor(renewAccessToken()), RenewalOutcome::Unchanged);
    EXPECT_EQ(SessionStore::instance().accessToken(), QStringLiteral("kept"));
}

TEST_F(SessionUpkeepTest, LogoutProceedsWhenTheBackendIsUnreachable) {
    qputenv("KELVARN_API_BASE", "http://127.0.0.1:1");
    SessionStore::instance().setAccessToken(QStringLiteral("t"));
    const LoggedOut shell = logOut(QStringLiteral("42"));
    EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_TRUE(shell.userUid.isEmpty());
    EXPECT_TRUE(shell.backAtLogin);
}
