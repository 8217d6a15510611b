#include "WireReply.h"

#include "BuildConfig.h"

#include <QJsonDocument>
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

QString signatureProblem(const ApiParams& params) {
    if (params.value(QStringLiteral("appkey")) != QString::fromLatin1(build::appKey))
        return QStringLiteral("无效的应用标识");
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
