#include "query/QueryServices.h"

#include "lookup/LookupDomain.h"
#include "query/DeletionTimeClient.h"
#include "service/BackendEndpoints.h"

namespace kelvarn {

namespace {
// Tells the backend that a batch run has ended so that it can notify the user on WeChat; the
// reply is for logging only.
QCoro::Task<void> notifyCompletion() {
    co_await backend::searchEndNotice();
}
} // namespace

QueryServices standardQueryServices(std::function<QCoro::Task<QString>(QString key)> readSetting) {
    return {&lookupDomain, &lookupDeletionTimes, &notifyCompletion, std::move(readSetting)};
}

} // namespace kelvarn
