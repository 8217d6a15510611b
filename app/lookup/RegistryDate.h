#pragma once

#include <QString>

namespace kelvarn {

// A date as a registry writes it, normalised as normalizeDate does. Besides the layouts that
// normalizeDate reads, this knows day-first numeric dates (for registries that write them so),
// "2007. 03. 02.", "2001-Aug-23", "2nd April, 2001" and dates behind a weekday or with the time
// between day and year ("Tue Feb 10 09:42:42 2004").
QString normalizeRegistryDate(const QString& text, bool dayFirst);

} // namespace kelvarn
