#pragma once

#include <QString>

namespace kelvarn {

// Sends one usage record to the backend in the background; the caller does not wait and the
// result, failures included, is ignored.
void reportUsageEvent(int moduleId, const QString& operateContent, int operateType,
                      int subModuleId);

} // namespace kelvarn
