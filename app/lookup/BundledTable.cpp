/*
 * Reads a bundled tab-separated resource into rows of columns, stopping the program when it cannot
 * be opened.
 */
#include "lookup/BundledTable.h"

#include <QFile>

namespace kelvarn {

QList<QStringList> readBundledTable(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Built-in table %s is missing", qPrintable(resource));
    QList<QStringList> rows;
    // Each line is trimmed, so a "\r" left by CRLF line ends does not reach the last column.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        rows.append(QString::fromUtf8(line.trimmed()).split(u'\t'));
    }
    return rows;
}

} // namespace kelvarn
