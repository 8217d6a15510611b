/*
 * Carries out the query list's operations on the query_results table, each built as a job and
 * handed to the shared Database. Reads use run, while multi-statement writes use transaction, so
 * that, for example, a claim's select and its marking commit together. Rows move through
 * query_state values: prepareRun queues them as pending, claim turns them running, writeResults
 * makes them done or failed, and stopReset turns selected running rows back to pending.
 */
#include "query/QueryListStore.h"

#include "lookup/DomainName.h"
#include "lookup/LookupResult.h"
#include "lookup/LookupTables.h"
#include "query/QueryNameInsert.h"
#include "query/QueryRowReader.h"
#include "query/QuerySortColumn.h"
#include "storage/Database.h"

#include <algorithm>

namespace kelvarn {

namespace {

// The matching value is bound by bindScope, which must be given the index just after the
// statement's other placeholders.
QString scopeCondition(QueryScope scope) {
    return scope == QueryScope::OnlySelected ? QStringLiteral(" AND selected=?") : QString();
}

void bindScope(SqlStatement& statement, int index, QueryScope scope) {
    // The value 1 matches the selected flag written by selectAll and selectRows; the scope for all
    // rows binds nothing.
    if (scope == QueryScope::OnlySelected)
        statement.bind(index, 1);
}

// "WHERE reg_status=? AND selected=?" with the conditions given, or nothing.
QString filterClause(bool byStatus, bool bySelected) {
    QStringList conditions;
    if (byStatus)
        conditions.append(QStringLiteral("reg_status=?"));
    if (bySelected)
        conditions.append(QStringLiteral("selected=?"));
    // For example, (true, false) gives "WHERE reg_status=?", and (false, false) gives an empty
    // text, so the count covers every row.
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}

qint64 singleNumber(SqlStatement&& statement) {
    // A query that returns no row reads as 0.
    return statement.step() ? statement.integer(0) : 0;
}

qint64 countWhere(SqlConnection& connection, const QString& sql, QueryScope scope) {
    SqlStatement statement = connection.prepare(sql + scopeCondition(scope));
    // Index 1 is used because the counting SQL passed in has no placeholders of its own.
    bindScope(statement, 1, scope);
    return singleNumber(std::move(statement));
}

} // namespace

// Each operation hands its job to the database and returns the database's task, without a
// coroutine frame of its own: GCC 12 destroys a job lambda twice when it is a temporary of a
// co_await expression.

QueryListStore::QueryListStore(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

QCoro::Task<qint64> QueryListStore::count(std::optional<int> regStatus,
                                          std::optional<bool> selected) const {
    // Values are bound in the order filterClause lists its conditions; with both given, index 1
    // takes reg_status and index 2 takes selected as 1 or 0.
    return database_->run([regStatus, selected](SqlConnection& connection) {
        SqlStatement statement =
            connection.prepare(QStringLiteral("SELECT COUNT(*) AS c FROM query_results ") +
                               filterClause(regStatus.has_value(), selected.has_value()));
        int index = 1;
        if (regStatus)
            statement.bind(index++, *regStatus);
        if (selected)
            statement.bind(index++, *selected ? 1 : 0);
        return singleNumber(std::move(statement));
    });
}

QCoro::Task<qint64> QueryListStore::countSelected(std::optional<int> regStatus) const {
    return count(regStatus, true);
}

QCoro::Task<QueryStatistics> QueryListStore::statistics() const {
    // One pass over the narrow state index instead of three counts.
    return database_->run([](SqlConnection& connection) {
        // The SUM of a comparison counts the rows where it holds; COALESCE turns the NULL that SUM
        // gives on an empty table into 0.
        SqlStatement statement = connection.prepare(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(query_state='done'), 0), "
                           "COALESCE(SUM(query_state='failed'), 0) FROM query_results"));
        QueryStatistics statistics;
        // If no row comes back, the counts stay as QueryStatistics initialises them.
        if (statement.step()) {
            statistics.total = statement.integer(0);
            statistics.success = statement.integer(1);
            statistics.failed = statement.integer(2);
        }
        return statistics;
    });
}

QCoro::Task<QList<QueryRow>> QueryListStore::page(qint64 offset, QString sortColumn,
                                                  bool descending,
                                                  std::optional<int> regStatus) const {
    // The SQL text is built before the job is queued; prepareQueryOrder then runs on the
    // connection with the same sort column before that SQL is prepared.
    const QString sql = queryPageIdsSelect(sortColumn, descending, regStatus.has_value());
    return database_->run([sql, sortColumn, offset, regStatus](SqlConnection& connection) {
        prepareQueryOrder(connection, sortColumn);
        SqlStatement statement = connection.prepare(sql);
        int index = 1;
        if (regStatus)
            statement.bind(index++, *regStatus);
        // The binds follow the placeholders of the id select: the optional status, then the page
        // size, then the offset. An offset of 400 reads the third page of 200 rows.
        statement.bind(index++, kPageSize);
        statement.bind(index, offset);
        QList<qint64> ids;
        while (statement.step())
            ids.append(statement.integer(0));
        // Only ids are paged in SQL; the full rows are then read for exactly those ids.
        return readRowsById(connection, ids);
    });
}

QCoro::Task<std::optional<QueryRow>> QueryListStore::rowById(qint64 id) const {
    return database_->run([id](SqlConnection& connection) -> std::optional<QueryRow> {
        const QList<QueryRow> rows = readRowsById(connection, {id});
        // An id with no row gives none rather than an error.
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    });
}

QCoro::Task<QList<QueryRow>> QueryListStore::selectedRows() const {
    return firstRows(QueryScope::OnlySelected);
}

QCoro::Task<QList<QueryRow>> QueryListStore::firstRows(QueryScope scope) const {
    const QString condition =
        scope == QueryScope::OnlySelected ? QStringLiteral(" WHERE selected=1") : QString();
    return database_->run([condition](SqlConnection& connection) {
        SqlStatement statement = connection.prepare(queryRowSelect() + condition +
                                                    QStringLiteral(" ORDER BY id LIMIT ?"));
        // The limit is kMaxSelectedRows, in id order, so rows beyond the first 200000 are not
        // returned.
        statement.bind(1, kMaxSelectedRows);
        return readQueryRows(statement);
    });
}

QCoro::Task<QStringList> QueryListStore::pendingSuffixes() const {
    return database_->run([](SqlConnection& connection) {
        // Grouping by suffix yields each pending suffix once, ordered ascending.
        SqlStatement statement = connection.prepare(
            QStringLiteral("SELECT suffix, COUNT(*) AS c FROM query_results WHERE "
                           "query_state='pending' GROUP BY suffix ORDER BY suffix"));
        QStringList suffixes;
        while (statement.step())
            suffixes.append(statement.text(0));
        return suffixes;
    });
}

QCoro::Task<void> QueryListStore::addNames(QStringList names) {
    // Names are normalised on the worker thread against a snapshot of the known suffixes, so a
    // million pasted names never stall the screen.
    const QSet<QString> known = LookupTables::current()->knownSuffixes;
    return database_->transaction([names, known](SqlConnection& connection) {
        SqlBulkInsert insert = queryNameInsert(connection);
        for (const QString& text : names) {
            const QString domain = normalizeDomainInput(text);
            // Texts that normalise to nothing, or to a name without a dot, are skipped without
            // error; each kept name's suffix comes from the known-suffix snapshot.
            if (domain.isEmpty() || !domain.contains(QLatin1Char('.')))
                continue;
            insert.add({domain, suffixOf(domain, known)});
        }
        insert.finish();
    });
}

QCoro::Task<void> QueryListStore::selectAll(bool selected) {
    return database_->run([selected](SqlConnection& connection) {
        // Every row of the table is changed, with no filter or sort applied.
        connection.prepare(QStringLiteral("UPDATE query_results SET selected=?"))
            .bind(1, selected ? 1 : 0)
            .exec();
    });
}

QCoro::Task<void> QueryListStore::selectRows(QList<qint64> ids, bool selected) {
    // All ids are handled in one transaction with one prepared statement; the statement is reset
    // after each execution so it can be bound again for the next id.
    return database_->transaction([ids, selected](SqlConnection& connection) {
        SqlStatement update =
            connection.prepare(QStringLiteral("UPDATE query_results SET selected=? WHERE id=?"));
        for (qint64 id : ids) {
            update.bind(1, selected ? 1 : 0).bind(2, id);
            update.exec();
            update.reset();
        }
    });
}

QCoro::Task<void> QueryListStore::selectRange(qint64 firstIndex, qint64 lastIndex,
                                              QString sortColumn, bool descending,
                                              std::optional<int> regStatus) {
    // The ids are picked exactly as a page read picks them, so the rows marked are the rows shown.
    const QString sql = QStringLiteral("UPDATE query_results SET selected=1 WHERE id IN (") +
                        queryPageIdsSelect(sortColumn, descending, regStatus.has_value()) +
                        QLatin1Char(')');
    // A range dragged upwards names its ends the other way round; it marks the same rows.
    const qint64 offset = std::min(firstIndex, lastIndex);
    // Both ends are inclusive: indexes 5 and 2 give offset 2 and limit 4, which covers rows 2
    // through 5 of the current order.
    const qint64 limit = std::max(firstIndex, lastIndex) - offset + 1;
    return database_->run([sql, sortColumn, offset, limit, regStatus](SqlConnection& connection) {
        prepareQueryOrder(connection, sortColumn);
        SqlStatement statement = connection.prepare(sql);
        int index = 1;
        if (regStatus)
            statement.bind(index++, *regStatus);
        // The bind order matches page, but the limit is the length of the range instead of
        // kPageSize.
        statement.bind(index++, limit);
        statement.bind(index, offset);
        statement.exec();
    });
}

QCoro::Task<qint64> QueryListStore::deleteSelected(std::optional<int> regStatus) {
    return database_->run([regStatus](SqlConnection& connection) -> qint64 {
        SqlStatement statement =
            connection.prepare(QStringLiteral("DELETE FROM query_results WHERE selected = 1") +
                               (regStatus ? QStringLiteral(" AND reg_status = ?") : QString()));
        if (regStatus)
            statement.bind(1, *regStatus);
        statement.exec();
        // Returns the number of rows the DELETE removed, as reported by the connection.
        return connection.changes();
    });
}

QCoro::Task<void> QueryListStore::deleteIds(QList<qint64> ids) {
    return database_->run([ids](SqlConnection& connection) {
        // An empty list returns before building IN (), which SQL does not accept.
        if (ids.isEmpty())
            return;
        // There is one placeholder per id, so three ids give "IN (?,?,?)".
        QStringList placeholders(ids.size(), QStringLiteral("?"));
        SqlStatement statement =
            connection.prepare(QStringLiteral("DELETE FROM query_results WHERE id IN (") +
                               placeholders.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (int i = 0; i < ids.size(); ++i)
            statement.bind(i + 1, ids.at(i));
        statement.exec();
    });
}

QCoro::Task<void> QueryListStore::deleteAll() {
    return database_->run([](SqlConnection& connection) {
        connection.exec(QStringLiteral("DELETE FROM query_results"));
    });
}

QCoro::Task<void> QueryListStore::writeResults(QMap<qint64, LookupResult> results) {
    return database_->transaction([results](SqlConnection& connection) {
        // The statement is taken from the connection's cache, so repeated writes reuse one
        // prepared update; each result is bound, executed and reset in turn.
        SqlStatement& update = connection.cached(QStringLiteral(
            "UPDATE query_results SET suffix=?, query_state=?, status_text=?, reg_status=?, "
            "created_date=?, expiry_date=?, registrar=?, registrant=?, email=?, name_servers=?, "
            "domain_status=?, delete_time=?, raw=?, error=? WHERE id=?"));
        for (auto it = results.cbegin(); it != results.cend(); ++it) {
            const LookupResult& r = it.value();
            // The success flag picks between done and failed, and the raw text is cut to
            // LookupResult::MaxRawLength characters before it is stored.
            update.bind(1, r.suffix)
                .bind(2, r.success ? QStringLiteral("done") : QStringLiteral("failed"))
                .bind(3, r.statusText)
                .bind(4, r.regStatus)
                .bind(5, r.createdDate)
                .bind(6, r.expiryDate)
                .bind(7, r.registrar)
                .bind(8, r.registrant)
                .bind(9, r.email)
                .bind(10, r.nameServers)
                .bind(11, r.domainStatus)
                .bind(12, r.deleteTime)
                .bind(13, r.raw.left(LookupResult::MaxRawLength))
                .bind(14, r.error)
                .bind(15, it.key());
            update.exec();
            update.reset();
        }
    });
}

QCoro::Task<QList<ClaimedRow>> QueryListStore::claim(QString whereClause, QStringList arguments,
                                                     int limit) {
    const QString sql = QStringLiteral("SELECT id, domain FROM query_results WHERE ") +
                        whereClause + QStringLiteral(" ORDER BY id LIMIT ?");
    return database_->transaction([sql, arguments, limit](SqlConnection& connection) {
        SqlStatement& select = connection.cached(sql);
        int index = 1;
        for (const QString& argument : arguments)
            select.bind(index++, argument);
        // For the cn group, the argument %cn binds to index 1 and the limit binds to index 2.
        select.bind(index, limit);
        QList<ClaimedRow> claimed;
        while (select.step())
            claimed.append({select.integer(0), select.text(1)});
        // The select is reset before the marking starts, so the cached statement is ready for the
        // next claim.
        select.reset();

        SqlStatement& mark = connection.cached(QStringLiteral(
            "UPDATE query_results SET query_state='running', status_text='查询中' WHERE id=?"));
        // Marking in the same transaction as the select means that, with the group filters
        // requiring 'pending', a later claim cannot pick the same rows again.
        for (const ClaimedRow& row : claimed) {
            mark.bind(1, row.id);
            mark.exec();
            mark.reset();
        }
        return claimed;
    });
}

QCoro::Task<qint64> QueryListStore::prepareRun(QueryScope scope) {
    return database_->transaction([scope](SqlConnection& connection) {
        // Counts the pending and running rows in scope; zero means the earlier run left nothing
        // unfinished.
        const qint64 unfinished = countWhere(
            connection,
            QStringLiteral("SELECT COUNT(*) AS c FROM query_results WHERE query_state IN "
                           "('pending','running')"),
            scope);
        if (unfinished == 0) {
            // A finished run is resumed by retrying its failed and rate-limited rows only.
            SqlStatement requeue = connection.prepare(
                QStringLiteral("UPDATE query_results SET query_state='new', status_text='待查询', "
                               "reg_status=-1 WHERE reg_status IN (?, ?)") +
                scopeCondition(scope));
            // The two status codes fill placeholders 1 and 2, so the scope's selected flag binds
            // third.
            requeue.bind(1, 5).bind(2, 9);
            bindScope(requeue, 3, scope);
            requeue.exec();
        }
        // Every new, pending or running row in scope, including rows just set back to new, becomes
        // pending with its status cleared; done and failed rows that were not requeued keep their
        // results.
        SqlStatement queue = connection.prepare(
            QStringLiteral("UPDATE query_results SET query_state='pending', status_text='待查询', "
                           "reg_status=-1 WHERE query_state IN ('new','pending','running')") +
            scopeCondition(scope));
        bindScope(queue, 1, scope);
        queue.exec();
        // Returns the number of rows this run will look up, counted inside the same transaction as
        // the updates.
        return countWhere(
            connection,
            QStringLiteral("SELECT COUNT(*) AS c FROM query_results WHERE query_state='pending'"),
            scope);
    });
}

QCoro::Task<void> QueryListStore::stopReset() {
    return database_->run([](SqlConnection& connection) {
        // Only selected running rows go back to pending; running rows that are not selected keep
        // their state.
        connection.exec(QStringLiteral(
            "UPDATE query_results SET query_state='pending', status_text='待查询', reg_status=-1 "
            "WHERE query_state='running' AND selected=1"));
    });
}

} // namespace kelvarn
