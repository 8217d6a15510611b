#include "WireReply.h"

#include "BuildConfig.h"

#include <QJsonDocument>

#include <cstdlib>
#include <httplib.h>

namespace kelvarn::devbackend {

ApiParams requestParams(const httplib::Request& request) {
    ApiParams params;
    for (const auto& [key, value] : request.params)
        params.insert(QString::fromStdString(key), QString::fromStdString(value));
    for (const auto& [key, part] : request.files)
        if (part.filename.empty())
            params.insert(QString::fromStdString(key), QString::fromStdString(part.content));
    return params;
}

QString requestProblem(const ApiParams& params, std::chrono::system_clock::time_point now,
                       std::chrono::seconds freshness) {
    if (params.value(QStringLiteral("appkey")) != QString::fromLatin1(build::appKey))
        return QStringLiteral("无效的应用标识");
    if (params.value(QStringLiteral("version")).isEmpty())
        return QStringLiteral("缺少版本号");
    bool isNumber = false;
    const qint64 stamp = params.value(QStringLiteral("timestamp")).toLongLong(&isNumber);
    if (!isNumber)
        return QStringLiteral("缺少时间戳");
    const qint64 serverTime =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    if (std::abs(serverTime - stamp) > freshness.count())
        return QStringLiteral("请求已过期");
    if (params.value(QStringLiteral("sign")) != requestSignature(params))
        return QStringLiteral("签名校验失败");
    return {};
}

void sendWire(httplib::Response& response, int code, const QString& msg, const QJsonValue& data) {
    const QJsonObject envelope{{QStringLiteral("Code"), code},
                               {QStringLiteral("Msg"), msg},
                               {QStringLiteral("Data"), data}};
    response.set_content(QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json; charset=utf-8");
}

void sendData(httplib::Response& response, const QJsonValue& data) {
    sendWire(response, ApiEnvelope::wireOkCode, QString(), data);
}

void sendResult(httplib::Response& response, int code, const QString& msg,
                const QJsonObject& members) {
    QJsonObject result = members;
    result.insert(QStringLiteral("Code"), code);
    result.insert(QStringLiteral("Msg"), msg);
    sendData(response, result);
}

} // namespace kelvarn::devbackend
