#pragma once

#include <QtGlobal>

namespace kelvarn::bench {

// The resident memory (VmRSS) of a process in MiB, of this one when pid is 0; 0 when it cannot
// be read.
double residentMiB(qint64 pid = 0);

} // namespace kelvarn::bench
