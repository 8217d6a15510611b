#include "query/QueryWatchCopy.h"

#include "query/QueryListStore.h"
#include "watchlist/WatchListStore.h"

namespace kelvarn {

WatchInsertRow watchInsertRow(const QueryRow& row) {
    return {row.domain,
            row.suffix,
            {row.statusText, row.createdDate, row.expiryDate, row.registrar, row.registrant,
             row.email, row.nameServers, row.domainStatus}};
}

QCoro::Task<qint64> copyToWatchList(const QueryListStore& queryList, WatchListStore& watchList,
                                    QueryScope scope) {
    const QList<QueryRow> rows = co_await queryList.firstRows(scope);
    QList<WatchInsertRow> followed;
    followed.reserve(rows.size());
    for (const QueryRow& row : rows)
        followed.append(watchInsertRow(row));
    QCoro::Task<void> adding = watchList.addRows(std::move(followed));
    co_await std::move(adding);
    co_return rows.size();
}

} // namespace kelvarn
