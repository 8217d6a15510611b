#pragma once

#include "query/QueryMode.h"
#include "query/QueryRow.h"
#include "query/QueryScope.h"
#include "query/QueryStatistics.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

namespace kelvarn {

class Database;
struct LookupResult;

// A row handed to a lookup by a claim.
struct ClaimedRow {
    qint64 id = 0;
    QString domain;
};

// The operations on the query list (the query_results table of the open workspace). The store
// keeps no state of its own; database errors reach the caller at the co_await. Sort columns are
// checked against the table's column names (InvalidSortColumn otherwise).
class QueryListStore {
public:
    static constexpr int kPageSize = 200;
    static constexpr int kMaxSelectedRows = 200000;

    explicit QueryListStore(std::shared_ptr<Database> database);

    // Reading.
    QCoro::Task<qint64> count(std::optional<int> regStatus = std::nullopt,
                              std::optional<bool> selected = std::nullopt) const;
    QCoro::Task<qint64> countSelected(std::optional<int> regStatus = std::nullopt) const;
    QCoro::Task<QueryStatistics> statistics() const;
    QCoro::Task<QList<QueryRow>> page(qint64 offset, QString sortColumn = {},
                                      bool descending = false,
                                      std::optional<int> regStatus = std::nullopt) const;
    QCoro::Task<std::optional<QueryRow>> rowById(qint64 id) const;
    QCoro::Task<QList<QueryRow>> selectedRows() const;
    // The rows in id order, at most kMaxSelectedRows; only the selected ones when scope says so.
    QCoro::Task<QList<QueryRow>> firstRows(QueryScope scope) const;
    // The distinct suffixes of the 'pending' rows, ascending; a NULL suffix reads as "".
    QCoro::Task<QStringList> pendingSuffixes() const;

    // Changing.
    QCoro::Task<void> addNames(QStringList names);
    QCoro::Task<qint64> fillQueryList(QStringList suffixes);
    QCoro::Task<void> selectAll(bool selected);
    QCoro::Task<void> selectRows(QList<qint64> ids, bool selected);
    QCoro::Task<void> selectRange(qint64 firstIndex, qint64 lastIndex, QString sortColumn,
                                  bool descending, std::optional<int> regStatus = std::nullopt);
    QCoro::Task<qint64> deleteSelected(std::optional<int> regStatus = std::nullopt);
    QCoro::Task<void> deleteIds(QList<qint64> ids);
    QCoro::Task<void> deleteAll();
    QCoro::Task<void> writeResults(QMap<qint64, LookupResult> results);
    QCoro::Task<QList<ClaimedRow>> claim(QString whereClause, QStringList arguments, int limit);
    QCoro::Task<qint64> prepareRun(QueryScope scope);
    QCoro::Task<void> stopReset();
    // The single-row re-query: the row turns 'running' with its results emptied, is looked up
    // (or its deletion time asked for) and written; none when the row does not exist.
    QCoro::Task<std::optional<QueryRow>> requeryRow(qint64 id, QueryMode mode);

private:
    std::shared_ptr<Database> database_;
};

} // namespace kelvarn
