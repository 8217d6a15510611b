#include "service/ApiEnvelope.h"

namespace kelvarn {

ApiEnvelope ApiEnvelope::withCode(int code, const QString& msg, const QJsonValue& data) {
    QJsonObject object{{QStringLiteral("Code"), code}, {QStringLiteral("Msg"), msg}};
    if (!data.isUndefined())
        object.insert(QStringLiteral("Data"), data);
    return ApiEnvelope(object);
}

std::optional<qint64> ApiEnvelope::code() const {
    const QJsonValue value = object_.value(QStringLiteral("Code"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // The service sends integers; a code of any other type, a fraction or a number out of range
    // is present but names no known outcome, so it must not pass as success.
    return value.toInteger(clientFailureCode);
}

bool isServiceOk(const ApiEnvelope& reply) {
    const auto code = reply.code();
    return !code || *code == ApiEnvelope::serviceOkCode;
}

} // namespace kelvarn
