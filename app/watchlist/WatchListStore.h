#pragma once

#include "watchlist/WatchCounts.h"
#include "watchlist/WatchFilter.h"
#include "watchlist/WatchRow.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace kelvarn {

class Database;

// The followed domains (follow_domains of the open workspace). The store keeps no state of its
// own; database errors reach the caller at the co_await. The clock gives the local time that
// expiry is judged by (a seam for tests).
class WatchListStore {
public:
    using Clock = std::function<QDateTime()>;

    explicit WatchListStore(std::shared_ptr<Database> database,
                            Clock clock = &QDateTime::currentDateTime);

    QCoro::Task<void> addRows(QList<WatchInsertRow> rows);
    QCoro::Task<void> updateById(qint64 id, WatchFields fields);
    // The name is normalised as typed input is.
    QCoro::Task<void> updateByDomain(QString domain, WatchFields fields);
    QCoro::Task<void> deleteByIds(QList<qint64> ids);
    QCoro::Task<void> deleteAll();

    // Every matching row; throws InvalidSortColumn for a sort column that is not the table's.
    QCoro::Task<QList<WatchRow>> query(WatchFilter filter) const;
    // The ids of the matching rows in the order query gives, for a list that reads its rows a
    // page at a time; the same exceptions as query.
    QCoro::Task<QList<qint64>> queryIds(WatchFilter filter) const;
    // The rows with these ids, in the order given; ids no longer stored are left out.
    QCoro::Task<QList<WatchRow>> rowsByIds(QList<qint64> ids) const;
    QCoro::Task<WatchCounts> counts() const;
    QCoro::Task<ReminderCounts> reminderCounts() const;
    QCoro::Task<QStringList> distinctSuffixes() const;

private:
    // "SELECT columns FROM follow_domains WHERE … ORDER BY …" for filter; its arguments in order.
    QString filteredSelect(const QString& columns, const WatchFilter& filter,
                           QVariantList& arguments) const;
    QCoro::Task<void> update(QString condition, QVariant key, WatchFields fields);

    std::shared_ptr<Database> database_;
    Clock clock_;
};

} // namespace kelvarn
