// The content endpoints of the stand-in: version, public key, deletion times, notices, usage
// events, sensitive words, promotions and feedback.
#include "BackendService.h"

#include "DeletionSchedule.h"
#include "JsonFile.h"
#include "RandomText.h"
#include "WireReply.h"
#include "service/BackendEndpoints.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <httplib.h>

namespace kelvarn::devbackend {
namespace {

// Upper bound on names in one deletionTimes request, counted after empty entries are dropped.
constexpr int maxDeletionNames = 500;

// Returns the last extension of one to five letters or digits, lower-cased, or "img" when there is
// none. "Shot.PNG" gives "png", "a.tar.gz" gives "gz", and "photo.webpage" gives "img".
QString uploadExtension(const std::string& fileName) {
    static const QRegularExpression extension(QStringLiteral(R"(\.([A-Za-z0-9]{1,5})$)"));
    const QRegularExpressionMatch match = extension.match(QString::fromStdString(fileName));
    return match.hasMatch() ? match.captured(1).toLower() : QStringLiteral("img");
}

} // namespace

void BackendService::lastVersion(Call& call) {
    QJsonObject info = release_.versionInfo(baseUrl_);
    // Code is taken out of the version data and sent as the reply code instead, falling back to
    // serviceOkCode when the data has none.
    const int code = info.take(QStringLiteral("Code")).toInt(ApiEnvelope::serviceOkCode);
    sendResult(call.response, code, QString(), info);
}

void BackendService::publicKey(Call& call) {
    // The service's reply carries no Code of its own: the client takes it as it is.
    sendData(call.response, QJsonObject{{QStringLiteral("PublicKey"), keys_.publicKeyBase64()}});
}

void BackendService::searchEndNotice(Call& call) {
    // Expects call.session to be set, so it serves signed-in calls; the notice itself only goes
    // through print.
    const BackendUser* user = users_.findByUid(call.session->uid);
    if (!user || !user->wechatBound) {
        sendResult(call.response, 20021, QStringLiteral("未绑定微信"));
        return;
    }
    print(QStringLiteral("  微信通知 → uid ") + QString::number(user->uid) +
          QStringLiteral(": 您的批量查询已完成"));
    sendResult(call.response, ApiEnvelope::serviceOkCode, QStringLiteral("已通知"));
}

void BackendService::deletionTimes(Call& call) {
    const QStringList names =
        call.params.value(QStringLiteral("domains")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The limit is checked before any lookup, so 501 names fail as a whole rather than being cut
    // short.
    if (names.size() > maxDeletionNames) {
        sendResult(call.response, 20040, QStringLiteral("一次最多查询500个域名"));
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray list;
    for (const QString& name : names) {
        // Names with no known time are left out of List, while a time of 0 is kept. This reply
        // uses wireOkCode rather than serviceOkCode.
        if (const auto endTime = deletionTimeFor(name.trimmed(), now))
            list.append(QJsonObject{{QStringLiteral("Domain"), name.trimmed()},
                                    {QStringLiteral("EndTime"), *endTime}});
    }
    sendResult(call.response, ApiEnvelope::wireOkCode, QString(), {{QStringLiteral("List"), list}});
}

// Calls without a session are recorded with uid 0. Each of the four parameters is stored as sent,
// one JSON line per event.
void BackendService::usageEvent(Call& call) {
    QJsonObject record{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("uid"), call.session ? call.session->uid : 0}};
    for (const QString& key : {QStringLiteral("moduleId"), QStringLiteral("subModuleId"),
                               QStringLiteral("operateType"), QStringLiteral("operateContent")})
        record.insert(key, call.params.value(key));
    appendJsonLine(QDir(options_.stateDir).filePath(QStringLiteral("usage_events.jsonl")), record);
    sendResult(call.response, ApiEnvelope::serviceOkCode, QString());
}

void BackendService::sensitiveWords(Call& call) {
    sendResult(call.response, ApiEnvelope::serviceOkCode, QString(),
               words_.dictionaryFor(call.params.value(QStringLiteral("dictVersion"))));
}

void BackendService::promotions(Call& call) {
    // Non-numeric plat or size become 0 through toInt, and a size of 0 yields an empty list.
    const int plat = call.params.value(QStringLiteral("plat")).toInt();
    const int size = call.params.value(QStringLiteral("size")).toInt();
    sendResult(call.response, ApiEnvelope::serviceOkCode, QString(),
               promotions_.promotionsFor(plat, size, baseUrl_));
}

void BackendService::addSuggestion(Call& call) {
    const QString key = QStringLiteral("feedback:") + call.params.value(QStringLiteral("token"));
    // The check consumes the captcha even when the title or content test below then fails, so any
    // retry needs a freshly issued captcha.
    if (!captchas_.check(key, call.params.value(QStringLiteral("captchaCode")))) {
        sendResult(call.response, 20030, QStringLiteral("验证码错误"));
        return;
    }
    const QString title = call.params.value(QStringLiteral("title")).trimmed();
    const QString content = call.params.value(QStringLiteral("content")).trimmed();
    if (title.isEmpty() || content.isEmpty()) {
        sendResult(call.response, 20031, QStringLiteral("标题和内容不能为空"));
        return;
    }
    // Only submissions that passed both checks reach the feedback log; imgs is stored as the raw
    // parameter.
    appendJsonLine(QDir(options_.stateDir).filePath(QStringLiteral("feedback.jsonl")),
                   {{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                    {QStringLiteral("uid"), call.session ? call.session->uid : 0},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("content"), content},
                    {QStringLiteral("imgs"), call.params.value(QStringLiteral("imgs"))}});
    print(QStringLiteral("  收到意见反馈: ") + title);
    sendResult(call.response, ApiEnvelope::serviceOkCode, QStringLiteral("提交成功"));
}

void BackendService::uploadSuggestionImage(Call& call) {
    if (!call.request.has_file("uploadImg")) {
        sendWire(call.response, 20032, QStringLiteral("缺少图片"));
        return;
    }
    const httplib::MultipartFormData picture = call.request.get_file_value("uploadImg");
    // Empty files are refused too, not only those above maxSuggestionImageBytes.
    if (picture.content.empty() ||
        picture.content.size() > static_cast<std::size_t>(backend::maxSuggestionImageBytes)) {
        sendWire(call.response, 20033, QStringLiteral("图片大小须在 5MB 以内"));
        return;
    }
    // The stored name is ours; only a plain extension is kept from the client's file name.
    const QString name = randomHex(12) + QLatin1Char('.') + uploadExtension(picture.filename);
    // The file lands in the media/uploads folder that PromotionShelf creates and the /media route
    // serves, so the returned address can be fetched. A failed open or a short write throws.
    QFile file(QDir(options_.stateDir).filePath(QStringLiteral("media/uploads/") + name));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(picture.content.data(), static_cast<qint64>(picture.content.size())) !=
            static_cast<qint64>(picture.content.size()))
        throw std::runtime_error("cannot store the upload");
    sendData(call.response, baseUrl_ + QStringLiteral("/media/uploads/") + name);
}

} // namespace kelvarn::devbackend
