#include "storage/GeneratorState.h"

#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kelvarn {

namespace {
const QString settingKey = QStringLiteral("generator_state");
}

QString encodeGeneratorState(const GeneratorState& state) {
    QJsonObject suffixes;
    for (auto it = state.suffixes.cbegin(); it != state.suffixes.cend(); ++it)
        suffixes.insert(it.key(), it.value());
    const QJsonObject object{
        {QStringLiteral("suffixes"), suffixes},
        {QStringLiteral("whoisFields"), QJsonArray::fromStringList(state.whoisFields)},
        {QStringLiteral("queryTabValue"), state.queryTabValue}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> decodeGeneratorState(const QString& stored) {
    if (stored.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

void addMissingTicks(GeneratorState& state, const QList<SuffixSetting>& configured) {
    for (const SuffixSetting& setting : configured) {
        if (!state.suffixes.contains(setting.suffix))
            state.suffixes.insert(setting.suffix, false);
    }
}

GeneratorState applyStoredGeneratorState(GeneratorState state, const QJsonObject& stored) {
    const QJsonValue suffixes = stored.value(QStringLiteral("suffixes"));
    if (suffixes.isObject()) {
        const QJsonObject ticks = suffixes.toObject();
        for (auto it = state.suffixes.begin(); it != state.suffixes.end(); ++it) {
            const QJsonValue tick = ticks.value(it.key());
            if (tick.isBool())
                it.value() = tick.toBool();
        }
    }
    const QJsonValue whoisFields = stored.value(QStringLiteral("whoisFields"));
    if (whoisFields.isArray()) {
        state.whoisFields.clear();
        for (const QJsonValue& field : whoisFields.toArray())
            state.whoisFields << field.toString();
    }
    const QJsonValue queryTab = stored.value(QStringLiteral("queryTabValue"));
    if (queryTab.isString() && !queryTab.toString().isEmpty())
        state.queryTabValue = queryTab.toString();
    return state;
}

QCoro::Task<GeneratorState> restoreGeneratorState(const WorkspaceDatabase& workspace,
                                                  GeneratorState current) {
    addMissingTicks(current, co_await loadSuffixSettings(workspace));
    const auto stored = decodeGeneratorState(co_await workspace.getSetting(settingKey));
    if (!stored)
        co_return current;
    const QString customSuffixes = stored->value(QStringLiteral("customSuffixes")).toString();
    if (!customSuffixes.trimmed().isEmpty()) {
        const QStringList added = co_await carryOverCustomSuffixes(workspace, customSuffixes);
        for (const QString& suffix : added)
            current.suffixes.insert(suffix, true);
    }
    co_return applyStoredGeneratorState(std::move(current), *stored);
}

QCoro::Task<void> saveGeneratorState(const WorkspaceDatabase& workspace, GeneratorState state) {
    const QString encoded = encodeGeneratorState(state);
    co_await workspace.setSetting(settingKey, encoded);
}

} // namespace kelvarn
