/*
 * Turns the entries of an imported file into prefixes and merges them with the current ones, both
 * through appendOnce, which keeps the first occurrence of each text in order. Also words the
 * question asked before a large copy.
 */
#include "generator/DirectPrefixes.h"

#include <QSet>

namespace kelvarn {

namespace {

constexpr qint64 kLargeCopy = 100000;

void appendOnce(QStringList& out, QSet<QString>& seen, const QString& text) {
    if (!text.isEmpty() && !seen.contains(text)) {
        seen.insert(text);
        out.append(text);
    }
}

} // namespace

QStringList prefixesOfEntries(const QStringList& entries) {
    QStringList prefixes;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        const qsizetype dot = trimmed.indexOf(u'.');
        appendOnce(prefixes, seen, dot < 0 ? trimmed : trimmed.left(dot).trimmed());
    }
    return prefixes;
}

QStringList joinImportedPrefixes(const QStringList& current, const QStringList& added) {
    QStringList joined;
    QSet<QString> seen;
    for (const QStringList* list : {&current, &added}) {
        for (const QString& prefix : *list)
            appendOnce(joined, seen, prefix.trimmed());
    }
    return joined;
}

QString largeCopyQuestion(qint64 count) {
    if (count <= kLargeCopy)
        return {};
    // Estimates 11 bytes per prefix: 200,000 prefixes give 2,200,000 bytes, shown as about 2.1 MB.
    const double megabytes = double(count) * 11 / 1024 / 1024;
    return QStringLiteral("当前共 ") + QString::number(count) + QStringLiteral(" 条前缀（约 ") +
           QString::number(megabytes, 'f', 1) +
           QStringLiteral(" MB），复制到剪贴板可能需要几秒钟。\n建议数据量较大时使用\"导出\"功能。"
                          "\n\n是否继续复制？");
}

} // namespace kelvarn
