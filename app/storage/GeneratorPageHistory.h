#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QStringList>

#include <optional>

namespace kelvarn {

class WorkspaceDatabase;

// The generator screen's boxes, stored whole under the setting "generator_page_history" after
// each of its saving actions.
struct GeneratorPageHistory {
    QString leftWords;
    QString rightWords;
    QMap<QString, bool> suffixes;
    QString customSuffixes;
    QStringList whoisFields;
    QString queryTabValue;
};

// What the screen puts back when it opens: only the three boxes, each only when stored.
struct RestoredPageHistory {
    std::optional<QString> leftWords;
    std::optional<QString> rightWords;
    std::optional<QString> customSuffixes;
};

QString encodeGeneratorPageHistory(const GeneratorPageHistory& history);
// Nothing to restore when the text is empty or does not decode.
RestoredPageHistory decodeGeneratorPageHistory(const QString& stored);

QCoro::Task<void> saveGeneratorPageHistory(const WorkspaceDatabase& workspace,
                                           GeneratorPageHistory history);
QCoro::Task<RestoredPageHistory> loadGeneratorPageHistory(const WorkspaceDatabase& workspace);

} // namespace kelvarn
