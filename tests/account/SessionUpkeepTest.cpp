// Token renewal and logout against the stand-in backend over HTTP.
#include "DevBackendFixture.h"

#include "account/DeviceIdentity.h"
#include "account/Logout.h"
#include "account/SessionStore.h"
#include "account/TokenRenewal.h"
#include "service/BackendEndpoints.h"

#include <QJsonObject>

using namespace kelvarn;

namespace {

class SessionUpkeepTest : public DevBackendFixture {
protected:
    // Signs in on this machine's device identity, through the SMS check of a new device.
    void signIn(const QString& account, qint64 uid) {
        const QString device = QCoro::waitFor(getDeviceIdentifier());
        const QString key =
            QCoro::waitFor(backend::publicKey()).value(QStringLiteral("PublicKey")).toString();
        auto login = [&](std::optional<QString> sms) {
            return QCoro::waitFor(backend::login({account,
                                                  encipherForLogin(key, QStringLiteral("pw")),
                                                  QStringLiteral("pc"),
                                                  device,
                                                  true,
                                                  {},
                                                  sms}));
        };
        const QJsonObject first = login({}).value(QStringLiteral("data")).toObject();
        SessionStore::instance().setAccessToken(first.value(QStringLiteral("token")).toString());
        if (first.value(QStringLiteral("tip")).toInt() == 301) {
            QCoro::waitFor(backend::sendSmsCode());
            const QString code = lastConsoleValue(QStringLiteral("(uid %1):").arg(uid));
            const QJsonObject verified = login(code).value(QStringLiteral("data")).toObject();
            SessionStore::instance().setAccessToken(
                verified.value(QStringLiteral("token")).toString());
        }
    }
};

} // namespace

TEST_F(SessionUpkeepTest, RenewalReplacesTheToken) {
    const qint64 uid = backend().addUser(QStringLiteral("renew1"), QStringLiteral("pw"),
                                         QStringLiteral("13800000001"));
    signIn(QStringLiteral("renew1"), uid);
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

    QString userUid = QStringLiteral("not-a-number");
    bool backAtLogin = false;
    QCoro::waitFor(logout({[&]() -> QCoro::Task<QString> { co_return userUid; },
                           [&](QString value) -> QCoro::Task<void> {
                               userUid = value;
                               co_return;
                           },
                           [&] {
                               backAtLogin = true;
                           }}));
    EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_TRUE(userUid.isEmpty());
    EXPECT_TRUE(backAtLogin);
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
    QString userUid = QStringLiteral("42");
    bool backAtLogin = false;
    QCoro::waitFor(logout({[&]() -> QCoro::Task<QString> { co_return userUid; },
                           [&](QString value) -> QCoro::Task<void> {
                               userUid = value;
                               co_return;
                           },
                           [&] {
                               backAtLogin = true;
                           }}));
    EXPECT_TRUE(SessionStore::instance().accessToken().isEmpty());
    EXPECT_TRUE(userUid.isEmpty());
    EXPECT_TRUE(backAtLogin);
}
