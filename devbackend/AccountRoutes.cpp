// The account endpoints of the stand-in: login with its captcha and device checks, SMS codes,
// token renewal, logout and the WeChat binding.
#include "BackendService.h"

#include "RandomText.h"
#include "WireReply.h"

#include <QJsonObject>
#include <httplib.h>

namespace kelvarn::devbackend {
namespace {

// After this many wrong passwords for one account, the reply's tip asks for a picture captcha and
// later attempts must carry imgCode: the third failure already answers with tipCaptcha, and the
// fourth attempt is refused without a correct captcha.
constexpr int failuresBeforeCaptcha = 3;
constexpr int tipNone = 0;
constexpr int tipUpdate = 101;
constexpr int tipCaptcha = 104;
constexpr int tipDeviceCheck = 301;
// How long a renewed token is still taken, for requests the client signed just before.
constexpr std::chrono::seconds renewalGrace{60};

// The login endpoint answers with lower-case members inside the wire payload.
void sendLoginResult(httplib::Response& response, int code, const QString& msg, int tip,
                     const QJsonObject& members = {}) {
    // members defaults to empty, so every reply carries at least the tip inside data.
    QJsonObject data = members;
    data.insert(QStringLiteral("tip"), tip);
    sendData(response, QJsonObject{{QStringLiteral("code"), code},
                                   {QStringLiteral("msg"), msg},
                                   {QStringLiteral("data"), data}});
}

// "S40003" → 403: major, minor and patch of the API version text.
int versionCodeOf(const QString& apiVersion) {
    // Drops the first character and splits the rest into two-digit fields: "S20102" gives 20102,
    // and 2 * 100 + 1 * 10 + 2 = 212. Text that is not a number after its first character gives 0.
    const int packed = apiVersion.mid(1).toInt();
    return packed / 10000 * 100 + packed / 100 % 100 * 10 + packed % 100;
}

} // namespace

void BackendService::login(Call& call) {
    const QString account = call.params.value(QStringLiteral("account")).trimmed();
    // The checks run in a fixed order: agreement, client version, captcha, password decryption,
    // credentials, then device. Refusals that come before the credential check do not add to the
    // failure count.
    if (call.params.value(QStringLiteral("isAgree")) != QStringLiteral("1")) {
        sendLoginResult(call.response, 20010, QStringLiteral("请先阅读并同意用户服务协议"),
                        tipNone);
        return;
    }
    if (versionCodeOf(call.params.value(QStringLiteral("version"))) <
        release_.minimumVersionCode()) {
        sendLoginResult(call.response, 20007, QStringLiteral("当前版本过低，请更新后登录"),
                        tipUpdate);
        return;
    }
    // value() gives 0 for an account that has no failures recorded.
    if (failedLogins_.value(account) >= failuresBeforeCaptcha) {
        const auto imageCode = call.params.constFind(QStringLiteral("imgCode"));
        if (imageCode == call.params.cend()) {
            sendLoginResult(call.response, 20004, QStringLiteral("请输入图形验证码"), tipCaptcha);
            return;
        }
        // Checked against the captcha that loginCaptcha issued under the same trimmed account.
        if (!captchas_.check(account, *imageCode)) {
            sendLoginResult(call.response, 20005, QStringLiteral("图形验证码错误"), tipCaptcha);
            return;
        }
    }
    QString password;
    try {
        password = QString::fromUtf8(keys_.decrypt(call.params.value(QStringLiteral("password"))));
    } catch (const std::exception&) {
        sendLoginResult(call.response, 20002, QStringLiteral("密码解析失败，请刷新后重试"),
                        tipNone);
        return;
    }
    BackendUser* user = users_.findByAccount(account);
    if (!user || !users_.checkPassword(*user, password)) {
        // operator[] starts an unknown account at 0, so attempts on accounts that do not exist are
        // counted like those on real ones.
        const int failures = ++failedLogins_[account];
        sendLoginResult(call.response, 20001, QStringLiteral("用户ID或密码错误"),
                        failures >= failuresBeforeCaptcha ? tipCaptcha : tipNone);
        return;
    }
    // The right password (with the captcha it needed) ends the run of failures, so that the SMS
    // step of a new device, which carries no picture captcha, is not asked for one again.
    failedLogins_.remove(account);
    const QString device = call.params.value(QStringLiteral("deviceIdentifier"));
    const QJsonObject identity{{QStringLiteral("mobile"), UserStore::maskedMobile(user->mobile)},
                               {QStringLiteral("openId"), user->uid}};
    // A device seen for the first time takes two requests. Without an SMS code in "captcha", the
    // reply succeeds with tipDeviceCheck and a pending token, which lets the client call
    // sendSmsCode. The repeated login that carries the code then trusts the device and gets a full
    // token.
    if (!user->knownDevices.contains(device)) {
        const auto smsCode = call.params.constFind(QStringLiteral("captcha"));
        if (smsCode == call.params.cend()) {
            QJsonObject members = identity;
            members.insert(QStringLiteral("token"), tokens_.issue(user->uid, device, true));
            sendLoginResult(call.response, ApiEnvelope::serviceOkCode,
                            QStringLiteral("请完成设备验证"), tipDeviceCheck, members);
            return;
        }
        // take() removes the code whether or not it matches, so each code is good for one attempt;
        // an empty result means no code was sent.
        const QString expected = smsCodes_.take(user->uid);
        if (expected.isEmpty() || expected != smsCode->trimmed()) {
            sendLoginResult(call.response, 20006, QStringLiteral("短信验证码错误"), tipNone);
            return;
        }
        user->knownDevices.append(device);
        users_.save();
        // The token of the unverified login has done its job.
        tokens_.revokePending(user->uid, device);
    }
    QJsonObject members = identity;
    members.insert(QStringLiteral("token"), tokens_.issue(user->uid, device, false));
    sendLoginResult(call.response, ApiEnvelope::serviceOkCode, QStringLiteral("登录成功"), tipNone,
                    members);
}

void BackendService::loginCaptcha(Call& call) {
    const QString account = call.params.value(QStringLiteral("account")).trimmed();
    // The answer is printed to the console, and the captcha is stored under the account, where
    // login checks it.
    const IssuedCaptcha captcha = captchas_.issue(account);
    print(QStringLiteral("  图形验证码 (") + account + QStringLiteral("): ") + captcha.answer);
    sendResult(call.response, ApiEnvelope::serviceOkCode, QString(),
               {{QStringLiteral("ImgData"), captcha.dataUrl}});
}

void BackendService::feedbackCaptcha(Call& call) {
    // Keyed by the token with a prefix, so these captchas stay apart from the login captchas kept
    // under account names.
    const QString key = QStringLiteral("feedback:") + call.params.value(QStringLiteral("token"));
    const IssuedCaptcha captcha = captchas_.issue(key);
    print(QStringLiteral("  反馈验证码: ") + captcha.answer);
    sendResult(call.response, ApiEnvelope::serviceOkCode, QString(),
               {{QStringLiteral("ImgData"), captcha.dataUrl}});
}

void BackendService::sendSmsCode(Call& call) {
    // This endpoint admits any session, pending ones included; a session whose user can no longer
    // be found is refused as well.
    const BackendUser* user = call.session ? users_.findByUid(call.session->uid) : nullptr;
    if (!user) {
        sendResult(call.response, 20008, QStringLiteral("请先登录"));
        return;
    }
    const QString code = randomFrom(QStringLiteral("0123456789"), 6);
    // Replaces any earlier unused code for this uid; the code is printed rather than sent.
    smsCodes_.insert(user->uid, code);
    print(QStringLiteral("  短信验证码 ") + UserStore::maskedMobile(user->mobile) +
          QStringLiteral(" (uid ") + QString::number(user->uid) + QStringLiteral("): ") + code);
    sendResult(call.response, ApiEnvelope::serviceOkCode, QStringLiteral("验证码已发送"));
}

void BackendService::extendAuth(Call& call) {
    // route() admits only verified sessions here, so call.session is set; a request from a device
    // other than the session's is refused as expired.
    if (call.params.value(QStringLiteral("deviceIdentifier")) != call.session->deviceIdentifier) {
        sendResult(call.response, ApiEnvelope::sessionExpiredCode,
                   QStringLiteral("设备已变更，请重新登录"));
        return;
    }
    // The old token keeps working for renewalGrace after it is retired, so requests signed just
    // before the renewal still pass.
    tokens_.retire(call.params.value(QStringLiteral("token")), renewalGrace);
    const QString token = tokens_.issue(call.session->uid, call.session->deviceIdentifier, false);
    sendResult(call.response, ApiEnvelope::serviceOkCode, QString(),
               {{QStringLiteral("Data"), QJsonObject{{QStringLiteral("Token"), token}}}});
}

void BackendService::logout(Call& call) {
    // Registered as Open, so whatever token is given is revoked and the reply is always a success.
    tokens_.revoke(call.params.value(QStringLiteral("token")));
    sendResult(call.response, ApiEnvelope::serviceOkCode, QStringLiteral("已退出登录"));
}

void BackendService::checkWechatBinding(Call& call) {
    const BackendUser* user = users_.findByUid(call.session->uid);
    if (user && user->wechatBound) {
        sendResult(call.response, ApiEnvelope::serviceOkCode, QStringLiteral("已绑定"));
        return;
    }
    // An unbound user gets a fresh ticket mapped to their uid and a URL built on baseUrl_, which
    // is empty until setBaseUrl is called.
    const QString ticket = randomHex(12);
    bindingTickets_.insert(ticket, call.session->uid);
    sendResult(
        call.response, 20020, QStringLiteral("未绑定微信"),
        {{QStringLiteral("QrURL"), baseUrl_ + QStringLiteral("/web/wxbind?ticket=") + ticket}});
}

} // namespace kelvarn::devbackend
