#include "DevBackendFixture.h"

#include "account/SessionStore.h"
#include "service/ApiClient.h"
#include "service/BackendEndpoints.h"

#include <QJsonObject>
#include <httplib.h>

using namespace kelvarn;

namespace {

class DevBackendAccountTest : public DevBackendFixture {
protected:
    QString publicKey() {
        const ApiEnvelope reply = QCoro::waitFor(backend::publicKey());
        EXPECT_TRUE(isServiceOk(reply));
        return reply.value(QStringLiteral("PublicKey")).toString();
    }

    ApiEnvelope login(const QString& account, const QString& password, const QString& device,
                      std::optional<QString> imageCode = {}, std::optional<QString> smsCode = {}) {
        return loginWithKey(publicKey(), account, password, device, std::move(imageCode),
                            std::move(smsCode));
    }

    static QJsonObject loginData(const ApiEnvelope& reply) {
        return reply.value(QStringLiteral("data")).toObject();
    }

    // Login on a new device, SMS verification, and the verified login; returns the token.
    QString checkedSignIn(const QString& account, const QString& password, const QString& device,
                          qint64 uid) {
        const SignInSteps steps = signIn(account, password, device, uid);
        EXPECT_EQ(loginData(steps.first).value(QStringLiteral("tip")).toInt(), 301);
        EXPECT_TRUE(isServiceOk(steps.smsSent));
        EXPECT_EQ(steps.verified.value(QStringLiteral("code")).toInt(), 100000);
        EXPECT_EQ(loginData(steps.verified).value(QStringLiteral("tip")).toInt(), 0);
        return steps.token;
    }
};

TEST_F(DevBackendAccountTest, NewDeviceNeedsSmsThenKnownDeviceSignsInDirectly) {
    const qint64 uid = backend().addUser(QStringLiteral("flow1"), QStringLiteral("pw-1"),
                                         QStringLiteral("13912345678"));
    const ApiEnvelope first =
        login(QStringLiteral("flow1"), QStringLiteral("pw-1"), QStringLiteral("dev-A"));
    ASSERT_TRUE(isServiceOk(first));
    EXPECT_EQ(first.value(QStringLiteral("code")).toInt(), 100000);
    EXPECT_EQ(loginData(first).value(QStringLiteral("mobile")).toString(),
              QStringLiteral("139****5678"));

    checkedSignIn(QStringLiteral("flow1"), QStringLiteral("pw-1"), QStringLiteral("dev-A"), uid);

    const ApiEnvelope again =
        login(QStringLiteral("flow1"), QStringLiteral("pw-1"), QStringLiteral("dev-A"));
    EXPECT_EQ(again.value(QStringLiteral("code")).toInt(), 100000);
    EXPECT_EQ(loginData(again).value(QStringLiteral("tip")).toInt(), 0);
    EXPECT_EQ(loginData(again).value(QStringLiteral("openId")).toInteger(), uid);
}

TEST_F(DevBackendAccountTest, RepeatedWrongPasswordsRequireThePictureCaptcha) {
    backend().addUser(QStringLiteral("flow2"), QStringLiteral("right"),
                      QStringLiteral("13700000000"));
    int tip = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ApiEnvelope reply =
            login(QStringLiteral("flow2"), QStringLiteral("wrong"), QStringLiteral("dev-B"));
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 20001);
        tip = loginData(reply).value(QStringLiteral("tip")).toInt();
    }
    EXPECT_EQ(tip, 104);

    const ApiEnvelope withoutCaptcha =
        login(QStringLiteral("flow2"), QStringLiteral("right"), QStringLiteral("dev-B"));
    EXPECT_EQ(loginData(withoutCaptcha).value(QStringLiteral("tip")).toInt(), 104);

    const auto picture = QCoro::waitFor(backend::loginCaptcha(QStringLiteral("flow2")));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->contains(QLatin1Char(',')));
    EXPECT_TRUE(QByteArray::fromBase64(picture->toLatin1()).startsWith("BM"));
    const QString answer = lastConsoleValue(QStringLiteral("图形验证码 (flow2):"));

    const ApiEnvelope withCaptcha = login(QStringLiteral("flow2"), QStringLiteral("right"),
                                          QStringLiteral("dev-B"), answer.toLower());
    EXPECT_EQ(withCaptcha.value(QStringLiteral("code")).toInt(), 100000);
}

TEST_F(DevBackendAccountTest, RenewalReplacesTheTokenAndTheOldOneExpires) {
    const qint64 uid = backend().addUser(QStringLiteral("flow3"), QStringLiteral("pw"),
                                         QStringLiteral("13600000000"));
    const QString oldToken =
        checkedSignIn(QStringLiteral("flow3"), QStringLiteral("pw"), QStringLiteral("dev-C"), uid);

    const ApiEnvelope renewed = QCoro::waitFor(backend::extendAuth(QStringLiteral("dev-C")));
    ASSERT_TRUE(isServiceOk(renewed));
    const QString newToken = renewed.data().toObject().value(QStringLiteral("Token")).toString();
    EXPECT_FALSE(newToken.isEmpty());
    EXPECT_NE(newToken, oldToken);

    SessionStore::instance().setAccessToken(oldToken);
    const ApiEnvelope stale = QCoro::waitFor(backend::extendAuth(QStringLiteral("dev-C")));
    EXPECT_FALSE(isServiceOk(stale));
    EXPECT_EQ(stale.code(), 100002);

    SessionStore::instance().setAccessToken(newToken);
    EXPECT_TRUE(isServiceOk(QCoro::waitFor(backend::logout(uid, QStringLiteral("dev-C")))));
    EXPECT_EQ(QCoro::waitFor(backend::extendAuth(QStringLiteral("dev-C"))).code(), 100002);
}

TEST_F(DevBackendAccountTest, WechatBindingThroughTheQrPage) {
    const qint64 uid = backend().addUser(QStringLiteral("flow4"), QStringLiteral("pw"),
                                         QStringLiteral("13500000000"));
    checkedSignIn(QStringLiteral("flow4"), QStringLiteral("pw"), QStringLiteral("dev-D"), uid);

    const ApiEnvelope unbound = QCoro::waitFor(backend::checkWechatBinding());
    EXPECT_FALSE(isServiceOk(unbound));
    EXPECT_FALSE(isServiceOk(QCoro::waitFor(backend::searchEndNotice())));
    const std::string qrUrl = unbound.value(QStringLiteral("QrURL")).toString().toStdString();
    const std::string base = backend().baseUrl().toStdString();
    ASSERT_EQ(qrUrl.rfind(base, 0), 0u) << qrUrl;

    const auto opened = fetch(QString::fromStdString(qrUrl));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200);

    EXPECT_TRUE(isServiceOk(QCoro::waitFor(backend::checkWechatBinding())));
    EXPECT_TRUE(isServiceOk(QCoro::waitFor(backend::searchEndNotice())));
}

TEST_F(DevBackendAccountTest, RefusesWrongKeyOrSignature) {
    httplib::Client client(backend().baseUrl().toStdString());
    const ApiParams good = signParameters({});
    struct Tamper {
        const char* key;
        const char* value;
        const char* message;
    };
    for (const Tamper& tamper : {Tamper{"sign", "0123", "签名校验失败"},
                                 Tamper{"appkey", "ffffffffffffffff", "无效的应用标识"},
                                 Tamper{"timestamp", "1", "签名校验失败"}}) {
        httplib::Params params;
        for (auto it = good.cbegin(); it != good.cend(); ++it)
            params.emplace(it.key().toStdString(), it.value().toStdString());
        params.erase(tamper.key);
        params.emplace(tamper.key, tamper.value);
        const auto reply = client.Get("/v50/other/ifup", params, httplib::Headers{});
        ASSERT_TRUE(reply);
        const ApiEnvelope normalised = parseEnvelope(
            {reply->status, "application/json", QByteArray::fromStdString(reply->body)});
        EXPECT_FALSE(isServiceOk(normalised)) << tamper.key;
        EXPECT_EQ(normalised.msg(), QString::fromUtf8(tamper.message)) << tamper.key;
    }
}

} // namespace
