#pragma once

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

// A CSV field: the text in double quotes, inner double quotes doubled.
QString csvField(const QString& text);

} // namespace kelvarn
