/*
 * Wraps each backend call the application makes. Each function fills the call's parameters, sends
 * them through ApiClient, and either hands back the reply envelope or reads it into a narrower
 * answer. Most calls go through guarded, so a transport failure becomes a failure envelope
 * carrying the call's own prefix. The captcha, login, deletion-date and image-upload calls catch
 * failures themselves. They turn them into an absent value, a login-specific message or a failure
 * text.
 */
#include "service/BackendEndpoints.h"

#include "service/ApiClient.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <functional>

namespace kelvarn::backend {
namespace {

using namespace std::chrono_literals;

// Runs one call and turns anything it throws into a failure reply with the operation's prefix.
QCoro::Task<ApiEnvelope> guarded(QString prefix, std::function<QCoro::Task<ApiEnvelope>()> call) {
    // The std::function is a coroutine parameter, so it and the values its lambda captured live in
    // this frame until the call finishes, even after the caller's expression has ended.
    try {
        co_return co_await call();
    } catch (const std::exception& error) {
        // The envelope carries the client failure code, and its message is the prefix followed by
        // the exception text.
        co_return ApiEnvelope::failure(prefix + QString::fromUtf8(error.what()));
    }
}

// Captcha pictures may arrive as data URLs; only the Base64 after the last comma is a picture.
std::optional<QString> captchaPicture(const ApiEnvelope& reply) {
    const QJsonValue image = reply.value(QStringLiteral("ImgData"));
    // A reply that is not a success, or an ImgData that is not a string, gives no picture.
    if (!isServiceOk(reply) || !image.isString())
        return std::nullopt;
    const QString text = image.toString();
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    // "data:image/png;base64,AAAA" yields "AAAA"; text without a comma is returned whole.
    return comma < 0 ? text : text.mid(comma + 1);
}

QCoro::Task<std::optional<QString>> fetchCaptcha(QString path, ApiParams params) {
    try {
        co_return captchaPicture(co_await ApiClient::getQuery(path, params));
    } catch (const std::exception& error) {
        // Only the log sees the reason; callers get an absent picture either way.
        qDebug().noquote() << "Captcha request failed:" << QString::fromUtf8(error.what());
        co_return std::nullopt;
    }
}

// The reason a reply that is not a success gives: its message, else its code.
QString failureText(const ApiEnvelope& reply) {
    // An empty message falls back to the code. Code 5 gives "Code 5", and a missing code gives the
    // missing-code text.
    if (!reply.msg().isEmpty())
        return reply.msg();
    const auto code = reply.code();
    return code ? QStringLiteral("Code %1").arg(*code) : QStringLiteral("Code 缺失");
}

// The List member of a deletion-time answer as name → date text; an absent List lists no name,
// and a List that is not an array of objects cannot be read.
std::optional<QMap<QString, QString>> readDeletionList(const QJsonValue& list) {
    QMap<QString, QString> dates;
    // An absent or null List is a valid answer naming no domain, unlike a List of the wrong type.
    if (list.isUndefined() || list.isNull())
        return dates;
    if (!list.isArray())
        return std::nullopt;
    for (const QJsonValue& item : list.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject entry = item.toObject();
        // A later entry for the same Domain replaces an earlier one, and an entry without Domain
        // is stored under the empty key. A missing EndTime reads as 0 and so gives the no-date
        // text.
        dates.insert(entry.value(QStringLiteral("Domain")).toString(),
                     deletionDateText(entry.value(QStringLiteral("EndTime")).toInteger()));
    }
    return dates;
}

} // namespace

QString deletionDateText(qint64 endTimeSeconds) {
    // Zero and negative times mean no date; otherwise the seconds are shown as a local-time
    // calendar date.
    if (endTimeSeconds < 1)
        return QStringLiteral("无");
    return QDateTime::fromSecsSinceEpoch(endTimeSeconds).toString(QStringLiteral("yyyy-MM-dd"));
}

QCoro::Task<ApiEnvelope> login(LoginRequest request) {
    ApiParams params{
        {QStringLiteral("account"), request.account},
        {QStringLiteral("password"), request.encipheredPassword},
        {QStringLiteral("deviceName"), request.deviceName},
        {QStringLiteral("deviceIdentifier"), request.deviceIdentifier},
        {QStringLiteral("isAgree"), request.agreed ? QStringLiteral("1") : QStringLiteral("0")}};
    // The picture code and SMS code are sent only when set; absent ones leave their keys out of
    // the signed parameters.
    if (request.imageCode)
        params.insert(QStringLiteral("imgCode"), *request.imageCode);
    if (request.smsCode)
        params.insert(QStringLiteral("captcha"), *request.smsCode);
    try {
        const QString path = QStringLiteral("/v50/user/toauth");
        co_return co_await ApiClient::postForm(path, params);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        // transportErrorText always includes the English "Connection refused" phrase, so a refused
        // connection is matched here even under translated Qt text. Such failures get the generic
        // network message.
        if (text.contains(QStringLiteral("SocketException")) ||
            text.contains(QStringLiteral("Connection refused")))
            co_return ApiEnvelope::failure(QString::fromUtf8("网络连接失败，请稍后重试"));
        co_return ApiEnvelope::failure(QString::fromUtf8("登录异常: ") + text);
    }
}

QCoro::Task<std::optional<QString>> loginCaptcha(QString account) {
    // Not a coroutine itself: it returns fetchCaptcha's task, whose by-value parameters keep the
    // path and account alive.
    return fetchCaptcha(QStringLiteral("/v50/user/imgcode"),
                        {{QStringLiteral("account"), account}});
}

QCoro::Task<std::optional<QString>> feedbackCaptcha() {
    return fetchCaptcha(QStringLiteral("/v50/user/imgcodebytype"),
                        {{QStringLiteral("imgType"), QStringLiteral("quarvoSubmit")}});
}

QCoro::Task<ApiEnvelope> sendSmsCode() {
    return guarded(QStringLiteral("发送失败: "), [] {
        return ApiClient::postForm(
            QStringLiteral("/v42/user/sendmobilcaptcha"),
            {{QStringLiteral("purpose"), QStringLiteral("U401")},
             {QStringLiteral("configName"), QStringLiteral("userLoginConfig")}});
    });
}

QCoro::Task<ApiEnvelope> extendAuth(QString deviceIdentifier) {
    // deviceIdentifier is captured by value, so the lambda stored in guarded's frame owns its own
    // copy.
    return guarded(QStringLiteral("续期异常: "), [deviceIdentifier] {
        return ApiClient::postForm(QStringLiteral("/v50/user/extendauth"),
                                   {{QStringLiteral("deviceIdentifier"), deviceIdentifier}});
    });
}

QCoro::Task<ApiEnvelope> logout(qint64 uid, QString deviceToken) {
    return guarded(QStringLiteral("登出异常: "), [uid, deviceToken] {
        return ApiClient::postForm(QStringLiteral("/v42/user/logout"),
                                   {{QStringLiteral("uid"), QString::number(uid)},
                                    {QStringLiteral("deviceToken"), deviceToken}});
    });
}

QCoro::Task<ApiEnvelope> lastVersion() {
    return guarded(QStringLiteral("异常: "), [] {
        return ApiClient::getQuery(QStringLiteral("/v42/other/lastversion"),
                                   {{QStringLiteral("vType"), QStringLiteral("1")},
                                    {QStringLiteral("vPlat"), QStringLiteral("1")}});
    });
}

QCoro::Task<ApiEnvelope> publicKey() {
    return guarded(QStringLiteral("异常: "),
                   [] { return ApiClient::getQuery(QStringLiteral("/v50/other/ifup"), {}); });
}

QCoro::Task<ApiEnvelope> checkWechatBinding() {
    return guarded(QStringLiteral("异常: "), [] {
        return ApiClient::getQuery(QStringLiteral("/v50/user/checkuidbind"),
                                   {{QStringLiteral("bindType"), QStringLiteral("3")}});
    });
}

QCoro::Task<ApiEnvelope> searchEndNotice() {
    return guarded(QStringLiteral("异常: "), [] {
        return ApiClient::postForm(QStringLiteral("/v50/other/quarvosearchendnotice"), {});
    });
}

QCoro::Task<DeletionDates> deletionDates(QStringList domains) {
    DeletionDates answer;
    try {
        // All domains go in one comma-joined parameter; an empty list sends an empty value.
        const ApiParams params{{QStringLiteral("domains"), domains.join(QLatin1Char(','))}};
        const QString path = QStringLiteral("/v50/domain/booksearch");
        // An absent code compares unequal to the wire code, so a reply without Code counts as a
        // failure here, unlike under isServiceOk.
        const ApiEnvelope reply = co_await ApiClient::getQuery(path, params);
        // This endpoint reports success with the wire code inside its payload, not 100000.
        if (reply.code() != ApiEnvelope::wireOkCode)
            answer.failure = failureText(reply);
        else if (auto dates = readDeletionList(reply.value(QStringLiteral("List"))))
            answer.dates = std::move(*dates);
        else
            answer.failure = QStringLiteral("删除时间列表无法读取");
    } catch (const std::exception& error) {
        // A transport failure is kept as text like any other failure. The caller always gets an
        // answer, and the reason is logged once below.
        answer.failure = QString::fromUtf8(error.what());
    }
    if (answer.failure)
        qDebug().noquote() << QStringLiteral("查询删除时间异常: ") + *answer.failure;
    co_return answer;
}

QCoro::Task<ApiEnvelope> addUsageEvent(int moduleId, int subModuleId, int operateType,
                                       QString operateContent) {
    // [=] copies all four arguments into the lambda, so the stored call does not refer to this
    // function's parameters.
    return guarded(QStringLiteral("埋点异常: "), [=] {
        return ApiClient::postForm(QStringLiteral("/v50/other/addburyingpoint"),
                                   {{QStringLiteral("moduleId"), QString::number(moduleId)},
                                    {QStringLiteral("subModuleId"), QString::number(subModuleId)},
                                    {QStringLiteral("operateType"), QString::number(operateType)},
                                    {QStringLiteral("operateContent"), operateContent}});
    });
}

QCoro::Task<ApiEnvelope> sensitiveWords(QString dictVersion) {
    return guarded(QStringLiteral("异常: "), [dictVersion] {
        ApiParams params;
        // An empty version leaves dictVersion out of the request rather than sending it empty.
        if (!dictVersion.isEmpty())
            params.insert(QStringLiteral("dictVersion"), dictVersion);
        return ApiClient::getQuery(QStringLiteral("/v50/other/sensitiveword"), params);
    });
}

QCoro::Task<ApiEnvelope> promotions(int plat, int size) {
    // Promotions pass a 5-second deadline instead of the 30-second default, so a slow reply fails
    // sooner.
    return guarded(QStringLiteral("广告加载异常: "), [plat, size] {
        return ApiClient::getQuery(QStringLiteral("/v42/activity/indexshow"),
                                   {{QStringLiteral("plat"), QString::number(plat)},
                                    {QStringLiteral("size"), QString::number(size)},
                                    {QStringLiteral("aType"), QStringLiteral("1")},
                                    {QStringLiteral("page"), QStringLiteral("1")}},
                                   5s);
    });
}

QCoro::Task<ApiEnvelope> addSuggestion(QString title, QString content, QStringList imageUrls,
                                       QString captchaCode) {
    // Line endings become "\n" before capture. "\r\n" is replaced first so it becomes one "\n",
    // not two: "a\r\nb\rc" becomes "a\nb\nc".
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return guarded(QStringLiteral("网络异常: "), [=] {
        return ApiClient::postForm(QStringLiteral("/v50/kefu/addSuggestion"),
                                   {{QStringLiteral("title"), title},
                                    {QStringLiteral("content"), content},
                                    {QStringLiteral("imgs"), imageUrls.join(QLatin1Char(','))},
                                    {QStringLiteral("captchaCode"), captchaCode}});
    });
}

QCoro::Task<std::optional<QString>> uploadSuggestionImage(QString localPath) {
    try {
        const QString path = QStringLiteral("/v50/file/suggestionimg");
        const ApiEnvelope reply = co_await ApiClient::uploadFile(path, localPath);
        // Success needs both a service-ok reply and a string Data, which is returned as is.
        // Anything else is logged with the reply message and yields no value.
        if (isServiceOk(reply) && reply.data().isString())
            co_return reply.data().toString();
        qDebug().noquote() << QString::fromUtf8("图片上传异常: ") + reply.msg();
    } catch (const std::exception& error) {
        qDebug().noquote() << QString::fromUtf8("图片上传异常: ") + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

} // namespace kelvarn::backend
