#pragma once

#include <QtGlobal>

namespace kelvarn::bench {

// A memory figure of a process's status file in MiB, such as "VmRSS:" (resident now) or
// "VmHWM:" (resident at the peak), of this process when pid is 0; 0 when it cannot be read.
double memoryMiB(const char* field, qint64 pid = 0);

} // namespace kelvarn::bench
