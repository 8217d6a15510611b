/*
 * Stores the generator screen's full box contents as compact JSON under one workspace setting, and
 * reads back only the three text boxes. Saving encodes and then awaits setSetting. Loading awaits
 * getSetting and decodes, so stored text that is empty, malformed or not an object gives an empty
 * result.
 */
#include "storage/GeneratorPageHistory.h"

#include "storage/JsonText.h"
#include "storage/PageStateJson.h"
#include "storage/WorkspaceDatabase.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kelvarn {

namespace {

const QString settingKey = QStringLiteral("generator_page_history");

// Gives none when the member is absent or not a string, so a stored number or null leaves that box
// unrestored.
std::optional<QString> textMember(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString encodeGeneratorPageHistory(const GeneratorPageHistory& history) {
    // Suffix ticks become a JSON object of booleans and the WHOIS fields an array.
    return compactJson(QJsonObject{
        {QStringLiteral("leftWords"), history.leftWords},
        {QStringLiteral("rightWords"), history.rightWords},
        {QStringLiteral("suffixes"), PageStateJson::fromTicks(history.suffixes)},
        {QStringLiteral("customSuffixes"), history.customSuffixes},
        {QStringLiteral("whoisFields"), QJsonArray::fromStringList(history.whoisFields)},
        {QStringLiteral("queryTabValue"), history.queryTabValue}});
}

RestoredPageHistory decodeGeneratorPageHistory(const QString& stored) {
    const auto object = PageStateJson::parseObject(stored);
    if (!object)
        return {};
    return {textMember(*object, QStringLiteral("leftWords")),
            textMember(*object, QStringLiteral("rightWords")),
            textMember(*object, QStringLiteral("customSuffixes"))};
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
