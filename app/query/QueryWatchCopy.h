#pragma once

#include "query/QueryRow.h"
#include "query/QueryScope.h"
#include "watchlist/WatchRow.h"

#include <QCoro/QCoroTask>

namespace kelvarn {

class QueryListStore;
class WatchListStore;

// A query-list row as the watch list keeps it: domain, suffix, status text, the dates as read
// and the reply's fields.
WatchInsertRow watchInsertRow(const QueryRow& row);

// The query screen's "copy into the watch list": the rows in id order (at most
// QueryListStore::kMaxSelectedRows; only the selected ones for QueryScope::OnlySelected, as the
// screen copies them) go into the watch list, replacing followed rows of the same domain, in
// one batch. Returns how many rows were read.
QCoro::Task<qint64> copyToWatchList(const QueryListStore& queryList, WatchListStore& watchList,
                                    QueryScope scope);

} // namespace kelvarn
