#pragma once

#include "lookup/LookupResult.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

#include <functional>

namespace kelvarn {

// The outside operations a batch run performs: one lookup per name, deletion times for a batch of
// names (keyed by normalised name), the completion notice, and reading a workspace setting.
// The application wires the real lookup engine, backend client and settings store in; tests may
// point them at fakes on the loopback interface the same way.
struct QueryServices {
    std::function<QCoro::Task<LookupResult>(QString domain)> lookupDomain;
    std::function<QCoro::Task<QHash<QString, LookupResult>>(QStringList domains)>
        lookupDeletionTimes;
    std::function<QCoro::Task<void>()> sendCompletionNotice;
    std::function<QCoro::Task<QString>(QString key)> readSetting;
};

// The real lookup engine and backend client, with the given reader of workspace settings.
QueryServices standardQueryServices(std::function<QCoro::Task<QString>(QString key)> readSetting);

} // namespace kelvarn
