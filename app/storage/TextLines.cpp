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

QStringList trimmedLines(const QString& text) {
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    return trimmedPieces(text, lineBreaks);
}

} // namespace kelvarn
