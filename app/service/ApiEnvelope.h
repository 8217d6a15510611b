#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace kelvarn {

// The normalised reply of every backend call: either the service's own reply object handed
// through unchanged, or an object the client built with `Code`, `Msg` and `Data`. Client-side
// failures carry `Code` -1, so callers test one rule (isServiceOk) instead of transport details.
class ApiEnvelope {
public:
    // The wire code of a request that went through; the payload then carries the service's code.
    static constexpr int wireOkCode = 10000;
    static constexpr int serviceOkCode = 100000;
    // The service refuses a token whose session is over.
    static constexpr int sessionExpiredCode = 100002;
    static constexpr int clientFailureCode = -1;

    ApiEnvelope() = default;
    explicit ApiEnvelope(QJsonObject object)
        : object_(std::move(object)) {}

    static ApiEnvelope failure(const QString& msg) { return withCode(clientFailureCode, msg); }
    static ApiEnvelope withCode(int code, const QString& msg,
                                const QJsonValue& data = QJsonValue(QJsonValue::Undefined));

    // The `Code` member when it is present and not null (a number, as the service sends it).
    std::optional<qint64> code() const;
    QString msg() const { return object_.value(QStringLiteral("Msg")).toString(); }
    QJsonValue data() const { return object_.value(QStringLiteral("Data")); }
    QJsonValue value(const QString& key) const { return object_.value(key); }
    const QJsonObject& json() const { return object_; }

    friend bool operator==(const ApiEnvelope&, const ApiEnvelope&) = default;

private:
    QJsonObject object_;
};

// A reply is good when it carries no `Code` at all (the service's own object passed through)
// or when its `Code` is the service's success code.
bool isServiceOk(const ApiEnvelope& reply);

} // namespace kelvarn
