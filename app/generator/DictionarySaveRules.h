#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvarn {

using SensitiveCheck = std::function<bool(QStringView)>;

// What the dictionary dialog does with a save: a notice and no save, an error under the name box
// and no save, or the content to store (with the notice that sensitive words were dropped).
struct DictionarySaveCheck {
    QString notice;    // shown instead of saving when not empty, unless wordsFiltered
    QString nameError; // shown under the name box instead of saving
    QString name;      // trimmed
    QString content;   // the kept words joined with ","
    bool wordsFiltered = false;

    bool canSave() const { return nameError.isEmpty() && (notice.isEmpty() || wordsFiltered); }
};

// The save rules of a dictionary: a name, a group that is not a system group, no sensitive word
// in the name, at least one word; words whose part before the first "." holds a sensitive word
// are dropped.
DictionarySaveCheck checkDictionarySave(const QString& nameText, bool groupIsSystem,
                                        const QStringList& words,
                                        const SensitiveCheck& isSensitive);

// The error under the group name box, or nothing when the name can be saved.
QString groupNameError(const QString& nameText, const SensitiveCheck& isSensitive);

} // namespace kelvarn
