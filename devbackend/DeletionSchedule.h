#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelvarn::devbackend {

// The stand-in's deletion times, deterministic per name (and per day): about one name in ten is
// unknown (not listed), one in ten is listed without a time (0), the others drop at a fixed hour
// between 1 and 30 days after the given day.
std::optional<qint64> deletionTimeFor(const QString& name, const QDateTime& now);

} // namespace kelvarn::devbackend
