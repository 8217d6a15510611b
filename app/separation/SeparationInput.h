#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelvarn {

// What a text box shows of a list: at most its first 300 entries, and when there are more, a
// line saying how many entries (of what label) were loaded and that running and exporting use
// them all. Empty for an empty list.
inline constexpr int kPreviewLines = 300;
QString previewText(const QStringList& names, const QString& label);

// The separation result as CSV: each name in double quotes (inner quotes doubled), lines joined
// by "\n", no header and no byte-order mark.
QByteArray separationCsvBytes(const QStringList& names);

} // namespace kelvarn
