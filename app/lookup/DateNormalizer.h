#pragma once

#include <QString>

namespace kelvarn {

// A registry's date as yyyy-MM-dd HH:mm (ISO 8601 dates and date-times, read leniently; a zone
// or offset gives the UTC fields) or yyyy-MM-dd (the common non-ISO layouts with numeric or
// English month names). Anything else comes back trimmed but otherwise unchanged.
QString normalizeDate(const QString& text);

} // namespace kelvarn
