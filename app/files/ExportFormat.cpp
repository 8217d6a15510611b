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

QString csvField(const QString& text) {
    QString field = text;
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

} // namespace kelvarn
