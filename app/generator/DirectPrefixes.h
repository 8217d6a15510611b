#pragma once

#include <QStringList>

namespace kelvarn {

// The prefixes of an imported file's entries: each trimmed and cut before its first ".", empty
// results and repeats dropped.
QStringList prefixesOfEntries(const QStringList& entries);

// The imported list after an import: the current direct prefixes followed by the new ones, each
// trimmed, empty ones and repeats dropped.
QStringList joinImportedPrefixes(const QStringList& current, const QStringList& added);

// The question asked before copying more than 100,000 prefixes, or empty text for fewer.
QString largeCopyQuestion(qint64 count);

} // namespace kelvarn
