/*
 * Helpers for the JSON files of the state folder: loading with defaults written on first use,
 * replacing a file in one step, and appending one compact line.
 */
#include "JsonFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <stdexcept>

namespace kelvarn::devbackend {

QJsonObject loadOrCreateJson(const QString& path, const QJsonObject& defaults) {
    QFile existing(path);
    // An existing file that is not a JSON object throws rather than being replaced by the
    // defaults, so a hand-edited file with a typo is never overwritten.
    if (existing.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(existing.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw std::runtime_error(path.toStdString() + ": " + error.errorString().toStdString());
        return document.object();
    }
    saveJson(path, defaults);
    return defaults;
}

void saveJson(const QString& path, const QJsonObject& object) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(QJsonDocument(object).toJson());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the old file as it was.
    if (!file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void appendJsonLine(const QString& path, const QJsonObject& record) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error("cannot append to " + path.toStdString());
    file.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace kelvarn::devbackend
