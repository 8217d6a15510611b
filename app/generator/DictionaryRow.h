#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarn {

// One row of the dictionaries table: a group (pid 0, no words) or a dictionary of a group.
struct DictionaryRow {
    qint64 id = 0;
    qint64 pid = 0;
    QString name;
    QString content; // empty when read for the settings list
    qint64 contentNum = 0;
    qint64 sort = 0;
    qint64 createTime = 0; // seconds since the epoch
    qint64 updateTime = 0;
    bool isSystem = false;

    bool isGroup() const { return pid == 0; }
};

// A group with its dictionaries, words included: what the generator's picker shows.
struct DictionaryGroup {
    qint64 id = 0;
    QString name;
    QList<DictionaryRow> children;
};

// The words of stored content: split at runs of line breaks and commas, trimmed, empty ones
// dropped (repeats stay).
QStringList dictionaryWords(const QString& content);

} // namespace kelvarn
