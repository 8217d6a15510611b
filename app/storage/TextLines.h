#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class QRegularExpression;

namespace kelvarn {

// The pieces of text between matches of separators, each trimmed, blank ones dropped, in order.
QStringList trimmedPieces(const QString& text, const QRegularExpression& separators);

// The lines of a typed or pasted list: split at runs of carriage returns and line feeds, each
// trimmed, blank ones dropped, in order (repeats stay).
QStringList trimmedLines(QStringView text);

} // namespace kelvarn
