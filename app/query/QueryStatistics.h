#pragma once

#include <QtGlobal>

namespace kelvarn {

// Counts over the whole query list: all rows, rows looked up with success ('done') and rows whose
// lookup failed ('failed').
struct QueryStatistics {
    qint64 total = 0;
    qint64 success = 0;
    qint64 failed = 0;
};

} // namespace kelvarn
