/*
 * Keeps the generator's suffix ticks, WHOIS fields and query tab as JSON in one workspace setting.
 * Restoring runs in a fixed order. Each configured suffix first gets an unticked entry. Custom
 * suffixes from the stored text are then carried into the suffix list and ticked. Only then are
 * stored values laid over the current state. Stored ticks update only keys already present, so a
 * stored suffix that is neither configured nor carried over is dropped.
 */
#include "storage/GeneratorState.h"

#include "storage/JsonText.h"
#include "storage/PageStateJson.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceDatabase.h"

#include <QJsonArray>

namespace kelvarn {

namespace {
const QString settingKey = QStringLiteral("generator_state");
}

QString encodeGeneratorState(const GeneratorState& state) {
    return compactJson(
        QJsonObject{{QStringLiteral("suffixes"), PageStateJson::fromTicks(state.suffixes)},
                    {QStringLiteral("whoisFields"), QJsonArray::fromStringList(state.whoisFields)},
                    {QStringLiteral("queryTabValue"), state.queryTabValue}});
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
        // Iterates the current keys, not the stored ones: stored {"com":true,"xyz":true} over
        // current {com,net} sets com to true, leaves net as it was and ignores xyz.
        for (auto it = state.suffixes.begin(); it != state.suffixes.end(); ++it) {
            const QJsonValue tick = ticks.value(it.key());
            if (tick.isBool())
                it.value() = tick.toBool();
        }
    }
    const QJsonValue whoisFields = stored.value(QStringLiteral("whoisFields"));
    if (whoisFields.isArray()) {
        // An array replaces the list whole; non-string elements become empty strings through
        // toString.
        state.whoisFields.clear();
        for (const QJsonValue& field : whoisFields.toArray())
            state.whoisFields << field.toString();
    }
    const QJsonValue queryTab = stored.value(QStringLiteral("queryTabValue"));
    // A missing or empty tab keeps the current value, such as the default "whois".
    if (queryTab.isString() && !queryTab.toString().isEmpty())
        state.queryTabValue = queryTab.toString();
    return state;
}

QCoro::Task<GeneratorState> restoreGeneratorState(const WorkspaceDatabase& workspace,
                                                  GeneratorState current) {
    addMissingTicks(current, co_await loadSuffixSettings(workspace));
    const auto stored = PageStateJson::parseObject(co_await workspace.getSetting(settingKey));
    if (!stored)
        co_return current;
    // A missing or non-string member gives an empty string, so absent or whitespace-only text
    // skips the carry-over.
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
