#pragma once

#include <QMap>
#include <QStringList>

namespace kelvarn {

// The suffixes an add to the query list combines with the prefixes: the ticked common suffixes
// in their order, then the pieces of the custom-suffix box (split at runs of ",", "，", ";", "；"
// and line breaks, trimmed), each suffix once.
QStringList querySuffixes(const QStringList& commonSuffixes, const QMap<QString, bool>& ticks,
                          const QString& customText);

} // namespace kelvarn
