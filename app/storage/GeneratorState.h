#pragma once

#include "lookup/SuffixSetting.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

namespace kelvarn {

class WorkspaceDatabase;

// What the home shell keeps of the generator between runs: the suffix ticks, the chosen WHOIS
// fields and the query tab, stored as JSON under the setting "generator_state".
struct GeneratorState {
    QMap<QString, bool> suffixes; // tick state by suffix
    QStringList whoisFields;
    QString queryTabValue = QStringLiteral("whois"); // "whois" or "deleteTime"

    friend bool operator==(const GeneratorState&, const GeneratorState&) = default;
};

QString encodeGeneratorState(const GeneratorState& state);
// Every configured suffix without a tick entry gets one, unticked.
void addMissingTicks(GeneratorState& state, const QList<SuffixSetting>& configured);
// Takes from the stored object what fits: booleans for suffixes that have a tick entry, the
// WHOIS fields when they are an array, the query tab when it is a non-empty string.
GeneratorState applyStoredGeneratorState(GeneratorState state, const QJsonObject& stored);

// The home shell's start: loads the suffix list, reads the stored state, carries custom
// suffixes of earlier versions into the suffix list (ticked), and applies the rest to current.
QCoro::Task<GeneratorState> restoreGeneratorState(const WorkspaceDatabase& workspace,
                                                  GeneratorState current);
QCoro::Task<void> saveGeneratorState(const WorkspaceDatabase& workspace, GeneratorState state);

} // namespace kelvarn
