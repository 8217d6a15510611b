/*
 * Holds the checks behind the dictionary and group dialogs. Each rule returns at its first
 * failure, and the sensitive-word test is passed in as a function.
 */
#include "generator/DictionarySaveRules.h"

namespace kelvarn {

DictionarySaveCheck checkDictionarySave(const QString& nameText, bool groupIsSystem,
                                        const QStringList& words,
                                        const SensitiveCheck& isSensitive) {
    DictionarySaveCheck check;
    check.name = nameText.trimmed();
    if (check.name.isEmpty()) {
        check.notice = QStringLiteral("字典名称不能为空");
        return check;
    }
    if (groupIsSystem) {
        check.notice = QStringLiteral("默认字典分组无法添加字典");
        return check;
    }
    if (isSensitive(check.name)) {
        check.nameError = QStringLiteral("字典名称包含敏感词");
        return check;
    }
    if (words.isEmpty()) {
        check.notice = QStringLiteral("字典内容不能为空");
        return check;
    }
    QStringList kept;
    for (const QString& word : words) {
        const QString trimmed = word.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Only the part before the first dot is tested. With no dot, indexOf gives -1 and left
        // keeps the whole word, so "ab.c" tests "ab" and "abc" tests "abc".
        if (isSensitive(QStringView(trimmed).left(trimmed.indexOf(u'.')))) {
            check.wordsFiltered = true;
            continue;
        }
        kept.append(trimmed);
    }
    // A save still goes ahead with this notice, because canSave accepts a notice when
    // wordsFiltered is set.
    if (check.wordsFiltered)
        check.notice = QStringLiteral("字段包含敏感词，系统已自动过滤");
    check.content = kept.join(u',');
    return check;
}

QString groupNameError(const QString& nameText, const SensitiveCheck& isSensitive) {
    const QString name = nameText.trimmed();
    if (name.isEmpty())
        return QStringLiteral("字典分组名称不能为空");
    if (isSensitive(name))
        return QStringLiteral("字典分组名称包含敏感词");
    return {};
}

} // namespace kelvarn
