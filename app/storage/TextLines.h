#pragma once

#include <QString>
#include <QStringList>

namespace kelvarn {

// The lines of a typed or pasted list: split at runs of carriage returns and line feeds, each
// trimmed, blank ones dropped, in order (repeats stay).
QStringList trimmedLines(const QString& text);

} // namespace kelvarn
