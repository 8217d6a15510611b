/*
 * Helpers for naming export files and writing CSV fields.
 */
#include "files/ExportFormat.h"

namespace kelvarn {

QString extensionOf(ExportFormat format) {
    return format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("txt");
}

QString withExtension(const QString& path, ExportFormat format) {
    const QString ending = u'.' + extensionOf(format);
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

QString exportStamp(const QDateTime& localNow) {
    return localNow.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

// Quotes are doubled byte by byte, e.g. a"b becomes "a""b". This is sound on UTF-8 because the
// quote byte never appears inside a multi-byte sequence.
void appendCsvField(QByteArray& out, QByteArrayView utf8) {
    out += '"';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace kelvarn
