/*
 * Maps query rows to watch-list inserts field by field, and copies the selected query rows into
 * the watch list with a single addRows call.
 */
#include "query/QueryWatchCopy.h"

#include "query/QueryListStore.h"
#include "watchlist/WatchListStore.h"

namespace kelvarn {

WatchInsertRow watchInsertRow(const QueryRow& row) {
    WatchInsertRow out;
    out.domain = row.domain;
    out.suffix = row.suffix;
    out.fields.regStatusStr = row.statusText;
    out.fields.regDate = row.createdDate;
    out.fields.expDate = row.expiryDate;
    out.fields.registrar = row.registrar;
    out.fields.registrant = row.registrant;
    out.fields.email = row.email;
    out.fields.nameServers = row.nameServers;
    out.fields.domainStatus = row.domainStatus;
    return out;
}

QCoro::Task<qint64> copySelectedToWatchList(const QueryListStore& queryList,
                                            WatchListStore& watchList) {
    const QList<QueryRow> rows = co_await queryList.selectedRows();
    QList<WatchInsertRow> inserts;
    inserts.reserve(rows.size());
    for (const QueryRow& row : rows)
        inserts.append(watchInsertRow(row));
    co_await watchList.addRows(std::move(inserts));
    // The count is of rows read from the query list; whatever addRows yields is not used.
    co_return rows.size();
}

} // namespace kelvarn
