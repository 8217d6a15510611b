#pragma once

#include "watchlist/WatchListStore.h"
#include "watchlist/WatchRow.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

namespace kelvarn {

// Which stored row a lookup result goes to: the row's id (a re-query of shown rows) or its
// domain (names just added, whose ids the caller does not know).
enum class WatchRowKey { Id, Domain };

// Looks the rows' domains up strictly one after another and stores each result before the next
// lookup starts; after each, done(position + 1, row with the new fields). The sequence belongs to
// no screen: it holds its own copy of the store and goes on when its caller is gone (done then
// does nothing). Returns false when the store failed (e.g. the workspace was closed), which ends
// the sequence.
QCoro::Task<bool> lookUpInTurn(WatchListStore store, QList<WatchRow> rows, WatchRowKey key,
                               std::function<void(int done, const WatchRow& row)> done);

} // namespace kelvarn
