#pragma once

#include <QtGlobal>

namespace kelvarn {

// What the progress callback of a run receives.
struct RunnerStats {
    qint64 total = 0;
    qint64 success = 0;
    qint64 failed = 0;
    int inFlight = 0;
    int groups = 0;
};

} // namespace kelvarn
