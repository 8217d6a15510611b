#include "storage/TextLines.h"

#include <QRegularExpression>

namespace kelvarn {

QStringList trimmedLines(const QString& text) {
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QStringList lines;
    for (const QString& piece : text.split(lineBreaks)) {
        const QString line = piece.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace kelvarn
