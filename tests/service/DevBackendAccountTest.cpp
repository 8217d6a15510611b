/*
 * Drives the account flows of the development backend through the app's backend:: calls and
 * SessionStore. The flows cover SMS verification on a new device, the picture captcha after
 * repeated wrong passwords, token renewal and logout, and binding through the QR page. Captcha
 * answers and SMS codes are read back from the backend's console lines to finish each step. The
 * token set in SessionStore is what the following backend:: calls use, so tests switch it between
 * calls. The last test builds signed httplib requests by hand and checks the normalised code and
 * message of each refusal.
 */
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "account/SessionStore.h"
#include "service/ApiClient.h"
#include "service/BackendEndpoints.h"

#include "BuildConfig.h"

#include <QDateTime>
#include <QJsonObject>
#include <httplib.h>

using namespace kelvarn;
using namespace Qt::StringLiterals;

namespace {

class DevBackendAccountTest : public DevBackendFixture {
protected:
    // Fetches the public key afresh on each call and EXPECTs a service-ok reply. A reply without
    // the key gives an empty string.
    QString publicKey() {
        const ApiEnvelope reply = awaitTask(backend::publicKey());
        EXPECT_TRUE(isServiceOk(reply));
        return reply.value(QStringLiteral("PublicKey")).toString();
    }

    // Every login fetches a new public key first, then passes both optional codes through to
    // loginWithKey.
    ApiEnvelope login(const QString& account, const QString& password, const QString& device,
                      std::optional<QString> imageCode = {}, std::optional<QString> smsCode = {}) {
        return loginWithKey(publicKey(), account, password, device, std::move(imageCode),
                            std::move(smsCode));
    }

    // Login replies keep tip, token, mobile and openId under data.
    static QJsonObject loginData(const ApiEnvelope& reply) {
        return reply.value(QStringLiteral("data")).toObject();
    }

    // Login on a new device, SMS verification, and the verified login; returns the token.
    QString checkedSignIn(const QString& account, const QString& password, const QString& device,
                          qint64 uid) {
        const SignInSteps steps = signIn(account, password, device, uid);
        // As the tests use it, tip 301 marks a login that still needs the SMS check and tip 0 a
        // completed one.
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
    // The first login on dev-A is accepted with code 100000. The mobile comes back masked, keeping
    // the first three and last four digits: 139****5678.
    EXPECT_EQ(first.value(QStringLiteral("code")).toInt(), 100000);
    EXPECT_EQ(loginData(first).value(QStringLiteral("mobile")).toString(),
              QStringLiteral("139****5678"));

    checkedSignIn(QStringLiteral("flow1"), QStringLiteral("pw-1"), QStringLiteral("dev-A"), uid);

    const ApiEnvelope again =
        login(QStringLiteral("flow1"), QStringLiteral("pw-1"), QStringLiteral("dev-A"));
    // After the SMS check, dev-A is known: the same login gives tip 0 and the user's uid as
    // openId.
    EXPECT_EQ(again.value(QStringLiteral("code")).toInt(), 100000);
    EXPECT_EQ(loginData(again).value(QStringLiteral("tip")).toInt(), 0);
    EXPECT_EQ(loginData(again).value(QStringLiteral("openId")).toInteger(), uid);
}

TEST_F(DevBackendAccountTest, RepeatedWrongPasswordsRequireThePictureCaptcha) {
    const qint64 uid = backend().addUser(QStringLiteral("flow2"), QStringLiteral("right"),
                                         QStringLiteral("13700000000"));
    int tip = 0;
    // Three wrong passwords in a row, each refused with 20001. After the last one the tip is 104.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ApiEnvelope reply =
            login(QStringLiteral("flow2"), QStringLiteral("wrong"), QStringLiteral("dev-B"));
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 20001);
        tip = loginData(reply).value(QStringLiteral("tip")).toInt();
    }
    EXPECT_EQ(tip, 104);

    const ApiEnvelope withoutCaptcha =
        login(QStringLiteral("flow2"), QStringLiteral("right"), QStringLiteral("dev-B"));
    // Even the right password stays at tip 104 while no captcha is sent.
    EXPECT_EQ(loginData(withoutCaptcha).value(QStringLiteral("tip")).toInt(), 104);

    const auto picture = awaitTask(backend::loginCaptcha(QStringLiteral("flow2")));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->contains(QLatin1Char(',')));
    // The picture arrives as bare base64 with no data-URL comma. Its bytes start with BM, the
    // bitmap signature.
    EXPECT_TRUE(QByteArray::fromBase64(picture->toLatin1()).startsWith("BM"));
    const QString answer = lastConsoleValue(QStringLiteral("图形验证码 (flow2):"));

    const ApiEnvelope withCaptcha = login(QStringLiteral("flow2"), QStringLiteral("right"),
                                          QStringLiteral("dev-B"), answer.toLower());
    EXPECT_EQ(withCaptcha.value(QStringLiteral("code")).toInt(), 100000);
    EXPECT_EQ(loginData(withCaptcha).value(QStringLiteral("tip")).toInt(), 301);

    // The SMS step of the new device carries no picture captcha: the right password ended the
    // run of failures.
    SessionStore::instance().setAccessToken(
        loginData(withCaptcha).value(QStringLiteral("token")).toString());
    ASSERT_TRUE(isServiceOk(awaitTask(backend::sendSmsCode())));
    // The SMS code is taken from the console line that ends with this user's uid.
    const QString code = lastConsoleValue(QStringLiteral("(uid %1):").arg(uid));
    const ApiEnvelope verified = login(QStringLiteral("flow2"), QStringLiteral("right"),
                                       QStringLiteral("dev-B"), std::nullopt, code);
    EXPECT_EQ(verified.value(QStringLiteral("code")).toInt(), 100000);
    EXPECT_EQ(loginData(verified).value(QStringLiteral("tip")).toInt(), 0);
}

TEST_F(DevBackendAccountTest, RenewalReplacesTheTokenAndTheOldOneLastsAShortGrace) {
    const qint64 uid = backend().addUser(QStringLiteral("flow3"), QStringLiteral("pw"),
                                         QStringLiteral("13600000000"));
    const QString oldToken =
        checkedSignIn(QStringLiteral("flow3"), QStringLiteral("pw"), QStringLiteral("dev-C"), uid);

    const ApiEnvelope renewed = awaitTask(backend::extendAuth(QStringLiteral("dev-C")));
    ASSERT_TRUE(isServiceOk(renewed));
    const QString newToken = renewed.data().toObject().value(QStringLiteral("Token")).toString();
    EXPECT_FALSE(newToken.isEmpty());
    EXPECT_NE(newToken, oldToken);

    // A request signed with the old token just before the renewal reached the client.
    SessionStore::instance().setAccessToken(oldToken);
    // 100002 is the session-expired code, so any other code means the old token was still
    // accepted.
    EXPECT_NE(awaitTask(backend::checkWechatBinding()).code(), 100002);

    SessionStore::instance().setAccessToken(newToken);
    EXPECT_TRUE(isServiceOk(awaitTask(backend::logout(uid, QStringLiteral("dev-C")))));
    // After logout, renewing for the same device fails with the session-expired code.
    EXPECT_EQ(awaitTask(backend::extendAuth(QStringLiteral("dev-C"))).code(), 100002);
}

TEST_F(DevBackendAccountTest, TheTokenOfTheUnverifiedLoginEndsWithTheSmsCheck) {
    const qint64 uid = backend().addUser(QStringLiteral("flow5"), QStringLiteral("pw"),
                                         QStringLiteral("13400000000"));
    const SignInSteps steps =
        signIn(QStringLiteral("flow5"), QStringLiteral("pw"), QStringLiteral("dev-E"), uid);
    const QString pending = loginData(steps.first).value(QStringLiteral("token")).toString();
    ASSERT_FALSE(pending.isEmpty());
    // The token of the first login differs from the verified one. Only the verified token can
    // request an SMS code.
    ASSERT_NE(pending, steps.token);
    SessionStore::instance().setAccessToken(pending);
    EXPECT_EQ(awaitTask(backend::sendSmsCode()).code(), 100002);
    SessionStore::instance().setAccessToken(steps.token);
    EXPECT_TRUE(isServiceOk(awaitTask(backend::sendSmsCode())));
}

TEST_F(DevBackendAccountTest, WechatBindingThroughTheQrPage) {
    const qint64 uid = backend().addUser(QStringLiteral("flow4"), QStringLiteral("pw"),
                                         QStringLiteral("13500000000"));
    checkedSignIn(QStringLiteral("flow4"), QStringLiteral("pw"), QStringLiteral("dev-D"), uid);

    const ApiEnvelope unbound = awaitTask(backend::checkWechatBinding());
    // An unbound account fails both the binding check and searchEndNotice. The check also returns
    // a QR URL that must start with the backend's own base.
    EXPECT_FALSE(isServiceOk(unbound));
    EXPECT_FALSE(isServiceOk(awaitTask(backend::searchEndNotice())));
    const std::string qrUrl = unbound.value(QStringLiteral("QrURL")).toString().toStdString();
    const std::string base = backend().baseUrl().toStdString();
    // rfind(base, 0) == 0 is a prefix test, so the URL must begin with the base.
    ASSERT_EQ(qrUrl.rfind(base, 0), 0u) << qrUrl;

    // Opening the QR page with a plain fetch is enough to bind, and both calls then succeed.
    const auto opened = fetch(QString::fromStdString(qrUrl));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 200);

    EXPECT_TRUE(isServiceOk(awaitTask(backend::checkWechatBinding())));
    EXPECT_TRUE(isServiceOk(awaitTask(backend::searchEndNotice())));
}

TEST_F(DevBackendAccountTest, RefusesWhatARealServiceWouldRefuse) {
    const qint64 uid = backend().addUser(QStringLiteral("flow6"), QStringLiteral("pw"),
                                         QStringLiteral("13300000000"));
    const QString token =
        checkedSignIn(QStringLiteral("flow6"), QStringLiteral("pw"), QStringLiteral("dev-F"), uid);
    const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
    // A timestamp one hour old, used by the replay case.
    const QString old = QString::number(QDateTime::currentSecsSinceEpoch() - 3600);
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        ApiParams params; // sent with appkey, version, timestamp (now) and sign unless given
        QStringList removed;
        bool resign; // sign after the changes; otherwise the changes break the signature
        int code;    // the normalised reply's code: the wire's for a refused request
        const char* message;
    };
    const std::vector<Case> cases = {
        {"wrong signature",
         "GET",
         "/v50/other/ifup",
         {{u"sign"_s, u"0123"_s}},
         {},
         false,
         40001,
         "签名校验失败"},
        {"wrong key",
         "GET",
         "/v50/other/ifup",
         {{u"appkey"_s, u"ffffffffffffffff"_s}},
         {},
         true,
         40001,
         "无效的应用标识"},
        {"timestamp changed after signing",
         "GET",
         "/v50/other/ifup",
         {{u"timestamp"_s, u"1"_s}},
         {},
         false,
         40001,
         "请求已过期"},
        {"replayed an hour later",
         "GET",
         "/v50/other/ifup",
         {{u"timestamp"_s, old}},
         {},
         true,
         40001,
         "请求已过期"},
        {"no timestamp", "GET", "/v50/other/ifup", {}, {u"timestamp"_s}, true, 40001, "缺少时间戳"},
        {"no version", "GET", "/v50/other/ifup", {}, {u"version"_s}, true, 40001, "缺少版本号"},
        {"version service for another platform",
         "GET",
         "/v42/other/lastversion",
         {{u"vType"_s, u"1"_s}, {u"vPlat"_s, u"2"_s}},
         {},
         true,
         40002,
         "参数 vPlat 必须是 1"},
        {"promotions of another type",
         "GET",
         "/v42/activity/indexshow",
         {{u"plat"_s, u"9"_s}, {u"size"_s, u"4"_s}, {u"aType"_s, u"2"_s}, {u"page"_s, u"1"_s}},
         {},
         true,
         40002,
         "参数 aType 必须是 1"},
        {"SMS code for another purpose",
         "POST",
         "/v42/user/sendmobilcaptcha",
         {{u"token"_s, token}, {u"purpose"_s, u"U402"_s}, {u"configName"_s, u"userLoginConfig"_s}},
         {},
         true,
         40002,
         "参数 purpose 必须是 U401"},
        {"binding check without a session",
         "GET",
         "/v50/user/checkuidbind",
         {{u"bindType"_s, u"3"_s}},
         {},
         true,
         100002,
         "登录已过期，请重新登录"},
        {"feedback without a session",
         "POST",
         "/v50/kefu/addSuggestion",
         {{u"title"_s, u"t"_s}, {u"content"_s, u"c"_s}},
         {},
         true,
         100002,
         "登录已过期，请重新登录"},
        {"picture upload without a session",
         "POST",
         "/v50/file/suggestionimg",
         {},
         {},
         true,
         100002,
         "登录已过期，请重新登录"},
        {"renewal with an unknown token",
         "POST",
         "/v50/user/extendauth",
         {{u"token"_s, u"unknown"_s}, {u"deviceIdentifier"_s, u"dev-F"_s}},
         {},
         true,
         100002,
         "登录已过期，请重新登录"},
    };
    httplib::Client client(backend().baseUrl().toStdString());
    for (const Case& c : cases) {
        // Each request starts from a correctly signed base of appkey, version and the current
        // timestamp.
        ApiParams params{{QStringLiteral("appkey"), QString::fromLatin1(build::appKey)},
                         {QStringLiteral("version"), QString::fromLatin1(build::apiVersion)},
                         {QStringLiteral("timestamp"), now}};
        // Signing comes before the case's changes, so the signature goes stale unless resign is
        // set. For example, timestamp 1 without re-signing is refused as expired, not as a bad
        // signature.
        params.insert(QStringLiteral("sign"), requestSignature(params));
        params.insert(c.params);
        for (const QString& key : c.removed)
            params.remove(key);
        // Re-signing after the changes and removals isolates the one check each case targets.
        if (c.resign)
            params.insert(QStringLiteral("sign"), requestSignature(params));
        httplib::Params form;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            form.emplace(it.key().toStdString(), it.value().toStdString());
        // httplib sends the GET params as a query string and the POST params as a URL-encoded
        // form.
        const auto reply = std::string_view(c.method) == "GET"
                               ? client.Get(c.path, form, httplib::Headers{})
                               : client.Post(c.path, form);
        ASSERT_TRUE(reply) << c.name;
        // The raw reply goes through parseEnvelope as JSON, so the code and message compared are
        // the normalised ones.
        const ApiEnvelope normalised = parseEnvelope(
            {reply->status, "application/json", QByteArray::fromStdString(reply->body)});
        EXPECT_EQ(normalised.code(), c.code) << c.name;
        EXPECT_EQ(normalised.msg(), QString::fromUtf8(c.message)) << c.name;
    }
}

} // namespace
