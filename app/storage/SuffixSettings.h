#pragma once

#include "lookup/SuffixSetting.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <variant>

namespace kelvarn {

// The rules of a workspace's suffix list: its normal form, the default table, the stored JSON
// form, and the editing rules that the suffix screens apply. No I/O here.

// Trimmed, lower case and starting with "."; empty stays empty.
QString normalizeSuffix(const QString& text);

// One row per built-in WHOIS server (89), in the built-in order.
QList<SuffixSetting> defaultSuffixSettings();

// The stored text as a list ordered by sort; the default table when the text is empty, does not
// decode as the expected JSON, or names no suffix.
QList<SuffixSetting> decodeSuffixSettings(const QString& stored);
QString encodeSuffixSettings(const QList<SuffixSetting>& settings);

// The list as it is saved: empty suffixes dropped, sort set to the position in the given list,
// a suffix given again replacing the earlier record's values and position number.
QList<SuffixSetting> suffixSettingsForSave(const QList<SuffixSetting>& settings);

// Custom suffixes kept by earlier versions as free text: the new suffixes it names (normal form,
// at least 2 characters, not configured yet, each once), in the order given.
QStringList newCustomSuffixes(const QString& text, const QList<SuffixSetting>& configured);

// The suffix editor's "保存". editing is the record being edited, or null when adding; the
// result is the record to store or the message to show under the fields.
struct SuffixEditorInput {
    QString suffix;
    QString whoisServer;
    QString rdapUrl;
};
std::variant<SuffixSetting, QString>
validateSuffixEdit(const SuffixEditorInput& input, const SuffixSetting* editing,
                   const QList<SuffixSetting>& current,
                   const std::function<bool(QStringView)>& isSensitive);

// Puts the editor's record in the list (in place of the edited record, found by its suffix
// editedSuffix; at the end when adding or when it is gone) and orders the list: defaults first,
// then common ones, then by suffix.
QList<SuffixSetting> applySuffixEdit(QList<SuffixSetting> current, const QString& editedSuffix,
                                     const SuffixSetting& record);

} // namespace kelvarn
