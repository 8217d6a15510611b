#include "storage/GeneratorPageHistory.h"

#include "storage/WorkspaceDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelvarn {

namespace {

const QString settingKey = QStringLiteral("generator_page_history");

std::optional<QString> textMember(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString encodeGeneratorPageHistory(const GeneratorPageHistory& history) {
    QJsonObject suffixes;
    for (auto it = history.suffixes.cbegin(); it != history.suffixes.cend(); ++it)
        suffixes.insert(it.key(), it.value());
    const QJsonObject object{
        {QStringLiteral("leftWords"), history.leftWords},
        {QStringLiteral("rightWords"), history.rightWords},
        {QStringLiteral("suffixes"), suffixes},
        {QStringLiteral("customSuffixes"), history.customSuffixes},
        {QStringLiteral("whoisFields"), QJsonArray::fromStringList(history.whoisFields)},
        {QStringLiteral("queryTabValue"), history.queryTabValue}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

RestoredPageHistory decodeGeneratorPageHistory(const QString& stored) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (stored.isEmpty() || error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    const QJsonObject object = document.object();
    return {textMember(object, QStringLiteral("leftWords")),
            textMember(object, QStringLiteral("rightWords")),
            textMember(object, QStringLiteral("customSuffixes"))};
}

QCoro::Task<void> saveGeneratorPageHistory(const WorkspaceDatabase& workspace,
                                           GeneratorPageHistory history) {
    const QString encoded = encodeGeneratorPageHistory(history);
    co_await workspace.setSetting(settingKey, encoded);
}

QCoro::Task<RestoredPageHistory> loadGeneratorPageHistory(const WorkspaceDatabase& workspace) {
    co_return decodeGeneratorPageHistory(co_await workspace.getSetting(settingKey));
}

} // namespace kelvarn
