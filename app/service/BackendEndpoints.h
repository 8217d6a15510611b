#pragma once

#include "service/ApiEnvelope.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One operation per backend endpoint. Each builds the endpoint's own parameters, goes through
// ApiClient (signing, user agent, normalisation) and never lets an exception out: failures come
// back as a reply with Code -1 and the operation's own message prefix, or as "nothing" for the
// operations that return a picture, a map or an address.
namespace kelvarn::backend {

struct LoginRequest {
    QString account;
    QString encipheredPassword;
    QString deviceName;
    QString deviceIdentifier;
    bool agreed = false;
    std::optional<QString> imageCode; // picture captcha answer
    std::optional<QString> smsCode;   // device verification code
};

// POST /v50/user/toauth. Connection failures read "网络连接失败，请稍后重试".
QCoro::Task<ApiEnvelope> login(LoginRequest request);
// GET /v50/user/imgcode: the Base64 picture, without a data-URL head.
QCoro::Task<std::optional<QString>> loginCaptcha(QString account);
// GET /v50/user/imgcodebytype for the feedback form.
QCoro::Task<std::optional<QString>> feedbackCaptcha();
// POST /v42/user/sendmobilcaptcha.
QCoro::Task<ApiEnvelope> sendSmsCode();
// POST /v50/user/extendauth.
QCoro::Task<ApiEnvelope> extendAuth(QString deviceIdentifier);
// POST /v42/user/logout.
QCoro::Task<ApiEnvelope> logout(qint64 uid, QString deviceToken);
// GET /v42/other/lastversion.
QCoro::Task<ApiEnvelope> lastVersion();
// GET /v50/other/ifup: the server's public key for the login password.
QCoro::Task<ApiEnvelope> publicKey();
// GET /v50/user/checkuidbind: whether the user's WeChat account is bound.
QCoro::Task<ApiEnvelope> checkWechatBinding();
// POST /v50/other/quarvosearchendnotice: only the common parameters.
QCoro::Task<ApiEnvelope> searchEndNotice();
// What the deletion-time endpoint answered: the date text of each name it lists ("无" when the
// backend knows none), or why there is no answer (refused, an HTTP error, a Code other than
// 10000, an unreadable List), so that a failure never reads as "no name listed".
struct DeletionDates {
    QMap<QString, QString> dates;
    std::optional<QString> failure;
};
// GET /v50/domain/booksearch. A failure is logged and returned, never thrown.
QCoro::Task<DeletionDates> deletionDates(QStringList domains);
// POST /v50/other/addburyingpoint.
QCoro::Task<ApiEnvelope> addUsageEvent(int moduleId, int subModuleId, int operateType,
                                       QString operateContent);
// GET /v50/other/sensitiveword; an empty version is left out of the request.
QCoro::Task<ApiEnvelope> sensitiveWords(QString dictVersion);
// GET /v42/activity/indexshow with a 5-second time-out.
QCoro::Task<ApiEnvelope> promotions(int plat, int size);
// POST /v50/kefu/addSuggestion; content line ends are sent as LF.
QCoro::Task<ApiEnvelope> addSuggestion(QString title, QString content, QStringList imageUrls,
                                       QString captchaCode);
// The largest picture the backend takes for a feedback.
inline constexpr qint64 maxSuggestionImageBytes = 5 * 1024 * 1024;
// POST /v50/file/suggestionimg (multipart): the uploaded picture's address.
QCoro::Task<std::optional<QString>> uploadSuggestionImage(QString localPath);

// The local calendar date (yyyy-MM-dd) of a deletion time in epoch seconds; "无" below 1.
QString deletionDateText(qint64 endTimeSeconds);

} // namespace kelvarn::backend
