/*
 * Runs lookups over a copied list of rows one after another, writing each result to the store by
 * id or by domain before the next lookup starts and reporting progress through done.
 */
#include "watchlist/WatchLookups.h"

#include "lookup/LookupDomain.h"

#include <QDebug>

namespace kelvarn {

QCoro::Task<bool> lookUpInTurn(WatchListStore store, QList<WatchRow> rows, WatchRowKey key,
                               std::function<void(int done, const WatchRow& row)> done) {
    int count = 0;
    // row is a copy, so the new fields reach only the store and done, never the list rows itself.
    for (WatchRow row : rows) {
        const LookupResult result = co_await lookupDomain(row.domain);
        row.fields = WatchFields::fromLookup(result);
        try {
            if (key == WatchRowKey::Id)
                co_await store.updateById(row.id, row.fields);
            else
                co_await store.updateByDomain(row.domain, row.fields);
        } catch (const std::exception& error) {
            // Only store errors are caught here; done is not called for the failed row and the
            // rows after it are not looked up.
            qDebug() << "Watch list lookups stopped:" << error.what();
            co_return false;
        }
        done(++count, row);
    }
    co_return true;
}

} // namespace kelvarn
