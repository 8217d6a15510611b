/*
 * Converts suffix tick maps to JSON objects. Parses stored setting text into an object, giving
 * none for empty text, a parse error or a non-object document such as an array.
 */
#include "storage/PageStateJson.h"

#include <QJsonDocument>

namespace kelvarn::PageStateJson {

QJsonObject fromTicks(const QMap<QString, bool>& ticks) {
    QJsonObject object;
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

std::optional<QJsonObject> parseObject(const QString& stored) {
    if (stored.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace kelvarn::PageStateJson
