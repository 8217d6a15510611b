#include "query/QueryServices.h"

#include "lookup/LookupDomain.h"
#include "query/DeletionTimeClient.h"

namespace kelvarn {

namespace {
QCoro::Task<void> notifyCompletion() {
    co_await sendCompletionNotice();
}
} // namespace

QueryServices standardQueryServices(std::function<QCoro::Task<QString>(QString key)> readSetting) {
    return {&lookupDomain, &lookupDeletionTimes, &notifyCompletion, std::move(readSetting)};
}

} // namespace kelvarn
