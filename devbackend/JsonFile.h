#pragma once

#include <QJsonObject>
#include <QString>

namespace kelvarn::devbackend {

// The object stored in a JSON file of the state folder; when the file is missing it is written
// with `defaults` first, so that a developer finds every setting there to edit.
QJsonObject loadOrCreateJson(const QString& path, const QJsonObject& defaults);

// Replaces the file with the indented object in one step; throws std::runtime_error on failure.
void saveJson(const QString& path, const QJsonObject& object);

// Appends one compact JSON line (logs of usage events and feedback).
void appendJsonLine(const QString& path, const QJsonObject& record);

} // namespace kelvarn::devbackend
