#include "settings/UsageEvents.h"

#include "service/BackendEndpoints.h"

namespace kelvarn {

void reportUsageEvent(int moduleId, const QString& operateContent, int operateType,
                      int subModuleId) {
    // The endpoint operation never throws; its task finishes on its own once dropped here.
    backend::addUsageEvent(moduleId, subModuleId, operateType, operateContent);
}

} // namespace kelvarn
