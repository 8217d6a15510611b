/*
 * Splits text into trimmed, non-blank pieces, either at regular-expression matches or, for lines,
 * in a single scan over the characters.
 */
#include "storage/TextLines.h"

#include <QRegularExpression>

namespace kelvarn {

QStringList trimmedPieces(const QString& text, const QRegularExpression& separators) {
    QStringList pieces;
    for (const QString& piece : text.split(separators)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}

// One pass without a regular expression: pasted lists run to a million lines.
QStringList trimmedLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // i runs up to and including size, so the last line, which has no break after it, is still
    // flushed. For example, "a\r\nb" yields "a", then an empty piece between \r and \n that is
    // dropped, then "b".
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != u'\n' && text[i] != u'\r')
            continue;
        const QStringView line = text.mid(start, i - start).trimmed();
        if (!line.isEmpty())
            lines.append(line.toString());
        start = i + 1;
    }
    return lines;
}

} // namespace kelvarn
