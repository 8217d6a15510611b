/*
 * Turns a list of names into preview text for a text box and into CSV bytes for export.
 */
#include "separation/SeparationInput.h"

#include "files/ExportFormat.h"

namespace kelvarn {

QString previewText(const QStringList& names, const QString& label) {
    if (names.isEmpty())
        return {};
    // mid(0, kPreviewLines) takes at most 300 names. With 1000 names, the preview shows 300 lines,
    // a blank line, and a note giving 1000 and 300.
    QString text = names.mid(0, kPreviewLines).join(u'\n');
    if (names.size() > kPreviewLines) {
        text += QStringLiteral("\n\n... 已载入 ") + QString::number(names.size()) +
                QStringLiteral(" 个") + label + QStringLiteral("，仅显示前 ") +
                QString::number(kPreviewLines) + QStringLiteral(" 行，分离和导出会使用全部数据");
    }
    return text;
}

QByteArray separationCsvBytes(const QStringList& names) {
    QByteArray out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            out.append('\n');
        // Each name is encoded as UTF-8 before appendCsvField adds it as a field.
        appendCsvField(out, names.at(i).toUtf8());
    }
    return out;
}

} // namespace kelvarn
