#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// The JSON text both generator page states are stored as.
namespace kelvarn::PageStateJson {

QJsonObject fromTicks(const QMap<QString, bool>& ticks);
// The stored object; none when the text is empty, not JSON or not an object.
std::optional<QJsonObject> parseObject(const QString& stored);

} // namespace kelvarn::PageStateJson
