#pragma once

#include "generator/PrefixGeneration.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>

namespace kelvarn {

class PrefixStore;

// The prefixes that an add to the query list combines with the suffixes. When the page has
// generated prefixes (status.hasGenerated and a count of at least 1) the stored ones are used.
// Otherwise the direct prefixes - the imported list when it is not empty, else the words of the
// paste box - free of sensitive words and in normal form replace the stored prefixes, and
// status.count and status.hasGenerated follow. Returns whether prefixes are ready; false when
// none remain, which the page reports as "查询域名为空" (the stored prefixes are then untouched).
QCoro::Task<bool> ensurePrefixesForQuery(PrefixStore& store, GenerationStatus& status,
                                         QStringList importedPrefixes, QString pasteText,
                                         std::function<bool(QStringView)> isSensitive);

} // namespace kelvarn
