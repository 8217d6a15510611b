/*
 * Keeps a workspace's suffix list under one settings key and keeps the lookup engine in step with
 * it. Loading decodes the stored text. Saving normalises the list, encodes it, writes it and only
 * then installs that same normalised list, so the stored and installed lists agree after each
 * successful save.
 */
#include "storage/SuffixSettingsStore.h"

#include "lookup/LookupTables.h"
#include "storage/SuffixSettings.h"
#include "storage/WorkspaceDatabase.h"

namespace kelvarn {

namespace {
const QString settingKey = QStringLiteral("suffix_settings");
}

QCoro::Task<QList<SuffixSetting>> loadSuffixSettings(const WorkspaceDatabase& workspace) {
    const QString stored = co_await workspace.getSetting(settingKey);
    co_return decodeSuffixSettings(stored);
}

QCoro::Task<void> saveSuffixSettings(const WorkspaceDatabase& workspace,
                                     QList<SuffixSetting> settings) {
    const QList<SuffixSetting> saved = suffixSettingsForSave(settings);
    const QString encoded = encodeSuffixSettings(saved);
    co_await workspace.setSetting(settingKey, encoded);
    // Reached only when the write did not throw, so a failed save leaves the installed tables as
    // they were.
    installSuffixTables(saved);
}

QCoro::Task<void> restoreDefaultSuffixes(const WorkspaceDatabase& workspace) {
    QList<SuffixSetting> defaults = defaultSuffixSettings();
    co_await saveSuffixSettings(workspace, std::move(defaults));
}

QCoro::Task<QStringList> carryOverCustomSuffixes(const WorkspaceDatabase& workspace,
                                                 QString customSuffixes) {
    QList<SuffixSetting> settings = co_await loadSuffixSettings(workspace);
    const QStringList added = newCustomSuffixes(customSuffixes, settings);
    // When nothing is new, nothing is written.
    if (added.isEmpty())
        co_return added;
    const auto configured = static_cast<int>(settings.size());
    for (qsizetype i = 0; i < added.size(); ++i)
        settings.append({added[i], {}, {}, true, false, false, static_cast<int>(i) + configured});
    co_await saveSuffixSettings(workspace, settings);
    co_return added;
}

} // namespace kelvarn
