// Token renewal and logout against the stand-in backend over HTTP.
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "account/DeviceIdentity.h"
#include "account/Logout.h"
#include "account/SessionStore.h"
#include "account/TokenRenewal.h"

#include <QSignalSpy>

using namespace kelvarn;

namespace {

class SessionUpkeepTest : public DevBackendFixture {
protected:
    // What a logout leaves behind in the shell it was given.
    struct LoggedOut {
        // The user uid as the shell holds it after logout; it starts as the value given to logOut.
        QString userUid;
        // Set when logout calls its third callback.
        bool backAtLogin = false;
    };
    // Logs out of a shell whose workspace holds userUid.
    static LoggedOut logOut(const QString& userUid) {
        LoggedOut shell{userUid};
        awaitTask(logout({[&]() -> QCoro::Task<QString> { co_return shell.userUid; },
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

// Signs in a new user; renewal must then replace the stored token with a different, non-empty one.
TEST_F(SessionUpkeepTest, RenewalReplacesTheToken) {
    const qint64 uid = backend().addUser(QStringLiteral("renew1"), QStringLiteral("pw"),
                                         QStringLiteral("13800000001"));
    signIn(QStringLiteral("renew1"), QStringLiteral("pw"), awaitTask(getDeviceIdentifier()), uid);
    const QString before = SessionStore::instance().accessToken();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(awaitTask(renewAccessToken()), RenewalOutcome::Renewed);
    EXPECT_NE(SessionStore::instance().accessToken(), before);
    EXPECT_FALSE(SessionStore::instance().accessToken().isEmpty());
}

// Starts a renewal, then ends or replaces the session before the reply is handled. The renewal
// reports Abandoned and leaves the token as the meanwhile step set it: empty after logout, or the
// newer login's token.
TEST_F(SessionUpkeepTest, ARenewalReplyForASessionThatEndedMeanwhileIsDropped) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        QString tokenAfter;
    };
    const std::vector<Case> cases = {
        {"logout", [] { SessionStore::instance().clearAccessToken(); }, QString()},
        {"new login",
         [] { SessionStore::instance().setAccessToken(QStringLiteral("newer-login")); },
         QStringLiteral("newer-login")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own account and phone number, for example race1 and 13800000101, so
        // backend users do not collide.
        const QString account = QStringLiteral("race%1").arg(++n);
        const qint64 uid =
            backend().addUser(account, QStringLiteral("pw"), QStringLiteral("1380000010%1").arg(n));
        signIn(account, QStringLiteral("pw"), awaitTask(getDeviceIdentifier()), uid);
        ASSERT_FALSE(SessionStore::instance().accessToken().isEmpty()) << c.name;

        // The task is held, not awaited, so the meanwhile step runs before the reply is processed.
        auto renewal = renewAccessToken(); // now waiting for the backend's reply
        c.meanwhile();
        EXPECT_EQ(awaitTask(std::move(renewal)), RenewalOutcome::Abandoned) << c.name;
        EXPECT_EQ(SessionStore::instance().accessToken(), c.tokenAfter) << c.name;
    }
}

// Runs a live session and a refused one, each with the timer either stopped or left running while
// renewNow is pending. Stopping abandons both with no signal. Left running, the refused token
// reports Expired and emits sessionExpired once, and the live one renews.
TEST_F(SessionUpkeepTest, StoppingTheTimerAbandonsTheRenewalInFlight) {
    const qint64 uid = backend().addUser(QStringLiteral("stopper"), QStringLiteral("pw"),
                                         QStringLiteral("13800000120"));
    struct Case {
        const char* name;
        bool liveSession; // otherwise a token the backend refuses with 100002
        bool stopMeanwhile;
        RenewalOutcome outcome;
        int expiredSignals;
    };
    const std::vector<Case> cases = {
        {"live session, stopped", true, true, RenewalOutcome::Abandoned, 0},
        {"refused session, stopped", false, true, RenewalOutcome::Abandoned, 0},
        {"refused session, running", false, false, RenewalOutcome::Expired, 1},
        {"live session, running", true, false, RenewalOutcome::Renewed, 0},
    };
    for (const Case& c : cases) {
        if (c.liveSession)
            signIn(QStringLiteral("stopper"), QStringLiteral("pw"),
                   awaitTask(getDeviceIdentifier()), uid);
        else
            SessionStore::instance().setAccessToken(QStringLiteral("refused"));
        const QString before = SessionStore::instance().accessToken();
        TokenRenewalTimer timer;
        QSignalSpy expired(&timer, &TokenRenewalTimer::sessionExpired);
        timer.start();
        auto renewal = timer.renewNow(); // now waiting for the backend's reply
        if (c.stopMeanwhile)
            timer.stop();
        const RenewalOutcome outcome = awaitTask(std::move(renewal));
        EXPECT_EQ(outcome, c.outcome) << c.name;
        // The token changes exactly when the outcome is Renewed.
        EXPECT_EQ(SessionStore::instance().accessToken() == before,
                  outcome != RenewalOutcome::Renewed)
            << c.name;
        EXPECT_EQ(expired.count(), c.expiredSignals) << c.name;
    }
}

// Expired leaves the token untouched. Only the logout that follows clears it, empties the user uid
// even when it is not numeric, and returns to login.
TEST_F(SessionUpkeepTest, ExpiredSessionLogsOut) {
    SessionStore::instance().setAccessToken(QStringLiteral("no-longer-valid"));
    EXPECT_EQ(awaitTask(renewAccessToken()), RenewalOutcome::Expired);
    EXPECT_EQ(SessionStore::instance().accessToken(), QStringLiteral("no-longer-valid"));

    const LoggedOut shell = logOut(QStringLiteral("not-a-number"));
    EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_TRUE(shell.userUid.isEmpty());
    EXPECT_TRUE(shell.backAtLogin);
}

// With no backend reachable, the outcome is Unchanged and the token stays.
TEST_F(SessionUpkeepTest, RenewalFailureOfAnotherKindChangesNothing) {
    qputenv("KELVARN_API_BASE", "http://127.0.0.1:1");
    SessionStore::instance().setAccessToken(QStringLiteral("kept"));
    EXPECT_EQ(awaitTask(renewAccessToken()), RenewalOutcome::Unchanged);
    EXPECT_EQ(SessionStore::instance().accessToken(), QStringLiteral("kept"));
}

// Even when the backend cannot be reached, logout clears the token and the user uid and returns to
// login.
TEST_F(SessionUpkeepTest, LogoutProceedsWhenTheBackendIsUnreachable) {
    qputenv("KELVARN_API_BASE", "http://127.0.0.1:1");
    SessionStore::instance().setAccessToken(QStringLiteral("t"));
    const LoggedOut shell = logOut(QStringLiteral("42"));
    EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_TRUE(shell.userUid.isEmpty());
    EXPECT_TRUE(shell.backAtLogin);
}
