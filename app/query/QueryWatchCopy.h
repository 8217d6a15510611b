#pragma once

#include "query/QueryRow.h"
#include "watchlist/WatchRow.h"

#include <QCoro/QCoroTask>

namespace kelvarn {

class QueryListStore;
class WatchListStore;

// A query-list row as the watch list keeps it: domain, suffix, status text, the dates as read
// and the reply's fields.
WatchInsertRow watchInsertRow(const QueryRow& row);

// The query screen's "copy into the watch list": the selected rows in id order (at most
// QueryListStore::kMaxSelectedRows) go into the watch list, replacing followed rows of the same
// domain, in one batch. Returns how many rows were read.
QCoro::Task<qint64> copySelectedToWatchList(const QueryListStore& queryList,
                                            WatchListStore& watchList);

} // namespace kelvarn
