/*
 * Decides which prefixes an add to the query list uses: the stored ones when some were generated,
 * else the direct prefixes, which replace the stored list.
 */
#include "generator/QueryPrefixes.h"

#include "generator/PrefixStore.h"
#include "lookup/DomainName.h"

namespace kelvarn {

namespace {

// The sensitive-word check runs on the raw candidate before normalizing. Candidates that normalize
// to empty text are dropped. The imported list is used as given, while paste-box words go through
// boxWords.
QStringList directPrefixes(const QStringList& imported, const QString& pasteText,
                           const std::function<bool(QStringView)>& isSensitive) {
    QStringList prefixes;
    for (const QString& candidate : imported.isEmpty() ? boxWords(pasteText) : imported) {
        if (isSensitive(candidate))
            continue;
        const QString prefix = normalizeDomainInput(candidate);
        if (!prefix.isEmpty())
            prefixes.append(prefix);
    }
    return prefixes;
}

} // namespace

QCoro::Task<bool> ensurePrefixesForQuery(PrefixStore& store, GenerationStatus& status,
                                         QStringList importedPrefixes, QString pasteText,
                                         std::function<bool(QStringView)> isSensitive) {
    if (status.hasGenerated && status.count >= 1)
        co_return true;
    QStringList prefixes = directPrefixes(importedPrefixes, pasteText, isSensitive);
    if (prefixes.isEmpty())
        co_return false;
    // Clearing first makes the direct prefixes replace the stored list; clear and store run as two
    // separate transactions.
    co_await store.clear();
    QCoro::Task<qint64> storing = store.store(std::move(prefixes));
    co_await std::move(storing);
    // The count is read back rather than taken from prefixes.size(), because store skips repeats,
    // so two candidates with the same normal form count once.
    status.count = co_await store.count();
    status.hasGenerated = status.count > 0;
    co_return status.hasGenerated;
}

} // namespace kelvarn
