#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace kelvarn {

enum class ExportFormat { Txt, Csv };

// "txt" or "csv".
QString extensionOf(ExportFormat format);

// The path as chosen when it already ends with "." + extension (in any case), else with it added.
QString withExtension(const QString& path, ExportFormat format);

// The local time as yyyyMMdd_HHmmss, the stamp of suggested export file names.
QString exportStamp(const QDateTime& localNow);

// Appends a CSV field: the UTF-8 text in double quotes, inner double quotes doubled.
void appendCsvField(QByteArray& out, QByteArrayView utf8);

} // namespace kelvarn
