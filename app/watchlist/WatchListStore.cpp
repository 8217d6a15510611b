/*
 * Turns each store operation into SQL on follow_domains and hands it as a job to the database,
 * whose task the caller awaits. Writes bind a row's eight WatchFields in one fixed order through
 * bindFields. Reads share one column list, kRowColumns, and readRow maps that column order back to
 * a WatchRow, normalising both dates. Filtered reads build their WHERE and ORDER BY from
 * watchCondition and watchOrderClause, with the expiry cut-offs taken from the clock when the call
 * is made rather than when the job runs. The counts share expiryCounts, so the cards and the
 * reminders judge expiry by the same comparisons.
 */
#include "watchlist/WatchListStore.h"

#include "lookup/DateNormalizer.h"
#include "lookup/DomainName.h"
#include "storage/Database.h"
#include "watchlist/ExpiryDates.h"
#include "watchlist/WatchCondition.h"

namespace kelvarn {

namespace {

// Binds the eight fields from placeholder first onward in the order of both the INSERT column list
// and the UPDATE SET list; both statements depend on this order, so changing it here would write
// values into the wrong columns.
void bindFields(SqlStatement& statement, int first, const WatchFields& fields) {
    statement.bind(first, fields.regStatusStr)
        .bind(first + 1, fields.regDate)
        .bind(first + 2, fields.expDate)
        .bind(first + 3, fields.registrar)
        .bind(first + 4, fields.registrant)
        .bind(first + 5, fields.email)
        .bind(first + 6, fields.nameServers)
        .bind(first + 7, fields.domainStatus);
}

// Binds each argument to placeholders 1, 2, … in turn and reads the first column of the first row;
// a query that yields no row counts as 0.
qint64 countOf(SqlConnection& connection, const QString& sql, const QStringList& arguments) {
    SqlStatement statement = connection.prepare(sql);
    for (qsizetype i = 0; i < arguments.size(); ++i)
        statement.bind(static_cast<int>(i + 1), arguments.at(i));
    return statement.step() ? statement.integer(0) : 0;
}

// Dates are compared as text, so an expiry with a time on today's date is still to come.
ReminderCounts expiryCounts(SqlConnection& connection, const ExpiryDates& dates) {
    // Empty expiry texts are left out of both counts, and the two ranges do not overlap: the first
    // ends at today inclusive, the second starts after today and ends at the 30-day date
    // inclusive.
    return {
        countOf(
            connection,
            QStringLiteral(
                "SELECT COUNT(*) AS c FROM follow_domains WHERE exp_date != '' AND exp_date <= ?"),
            {dates.today}),
        countOf(connection,
                QStringLiteral("SELECT COUNT(*) AS c FROM follow_domains WHERE exp_date != '' AND "
                               "exp_date > ? AND exp_date <= ?"),
                {dates.today, dates.in30}),
    };
}

// The column order readRow reads by position: id at 0, domain at 1, suffix at 2, then the eight
// fields at 3 to 10; query, rowsByIds and readRow must change together with it.
const QString kRowColumns = QStringLiteral(
    "id, domain, suffix, reg_status_str, reg_date, exp_date, registrar, registrant, email, "
    "name_servers, domain_status");

// The same positional binding as countOf, but for the QVariant arguments that watchCondition
// produces.
void bindAll(SqlStatement& statement, const QVariantList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i)
        statement.bind(static_cast<int>(i + 1), arguments.at(i));
}

// Reads columns by their position in kRowColumns; only the two dates pass through normalizeDate,
// and the member order of WatchFields decides where each text lands, so name_servers at 9 goes to
// nameServers and domain_status at 10 to domainStatus.
WatchRow readRow(const SqlStatement& statement) {
    WatchRow row;
    row.id = statement.integer(0);
    row.domain = statement.text(1);
    row.suffix = statement.text(2);
    row.fields = {statement.text(3),
                  normalizeDate(statement.text(4)),
                  normalizeDate(statement.text(5)),
                  statement.text(6),
                  statement.text(7),
                  statement.text(8),
                  statement.text(9),
                  statement.text(10)};
    return row;
}

} // namespace

// Each operation hands its job to the database and returns the database's task, without a
// coroutine frame of its own: GCC 12 destroys a job lambda twice when it is a temporary of a
// co_await expression.

WatchListStore::WatchListStore(std::shared_ptr<Database> database, Clock clock)
    : database_(std::move(database))
    , clock_(std::move(clock)) {}

QCoro::Task<void> WatchListStore::addRows(QList<WatchInsertRow> rows) {
    // The rows are moved into the job so they outlive the caller's frame; each row rebinds the
    // same cached statement, with domain and suffix at 1 and 2 and the fields from 3.
    return database_->transaction([rows = std::move(rows)](SqlConnection& connection) {
        SqlStatement& insert =
            connection.cached(QStringLiteral("INSERT OR REPLACE INTO follow_domains (domain, "
                                             "suffix, reg_status_str, reg_date, exp_date, "
                                             "registrar, registrant, email, name_servers, "
                                             "domain_status) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        for (const WatchInsertRow& row : rows) {
            insert.bind(1, row.domain).bind(2, row.suffix);
            bindFields(insert, 3, row.fields);
            insert.exec();
        }
    });
}

QCoro::Task<void> WatchListStore::update(QString condition, QVariant key, WatchFields fields) {
    // The caller's WHERE text is appended as it stands, so it must hold exactly one placeholder;
    // that placeholder takes key as the ninth argument, after the eight fields.
    return database_->run([condition = std::move(condition), key = std::move(key),
                           fields = std::move(fields)](SqlConnection& connection) {
        SqlStatement statement = connection.prepare(
            QStringLiteral(
                "UPDATE follow_domains SET reg_status_str=?, reg_date=?, exp_date=?, "
                "registrar=?, registrant=?, email=?, name_servers=?, domain_status=? WHERE ") +
            condition);
        bindFields(statement, 1, fields);
        statement.bind(9, key);
        statement.exec();
    });
}

QCoro::Task<void> WatchListStore::updateById(qint64 id, WatchFields fields) {
    return update(QStringLiteral("id=?"), id, std::move(fields));
}

QCoro::Task<void> WatchListStore::updateByDomain(QString domain, WatchFields fields) {
    return update(QStringLiteral("domain=?"), normalizeDomainInput(domain), std::move(fields));
}

QCoro::Task<void> WatchListStore::deleteByIds(QList<qint64> ids) {
    // Ids are deleted one at a time through one cached statement inside a single transaction job;
    // an id that is not stored matches no row.
    return database_->transaction([ids = std::move(ids)](SqlConnection& connection) {
        SqlStatement& remove =
            connection.cached(QStringLiteral("DELETE FROM follow_domains WHERE id=?"));
        for (const qint64 id : ids) {
            remove.bind(1, id);
            remove.exec();
        }
    });
}

QCoro::Task<void> WatchListStore::deleteAll() {
    // Clears the whole table with one statement, as a plain run rather than a transaction job.
    return database_->run([](SqlConnection& connection) {
        connection.exec(QStringLiteral("DELETE FROM follow_domains"));
    });
}

QString WatchListStore::filteredSelect(const QString& columns, const WatchFilter& filter,
                                       QVariantList& arguments) const {
    // The cut-off dates come from the clock at this moment; the condition's arguments are moved
    // out to the caller, who must bind them in the order of the placeholders in condition.sql, and
    // the ORDER BY follows after a single space.
    WatchCondition condition = watchCondition(filter, ExpiryDates::at(clock_()));
    arguments = std::move(condition.arguments);
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM follow_domains WHERE ") +
           condition.sql + u' ' + watchOrderClause(filter.sortColumn, filter.sortAscending);
}

QCoro::Task<QList<WatchRow>> WatchListStore::query(WatchFilter filter) const {
    // The SQL and its arguments are built on the caller's side and copied into the job; every
    // matching row is read and returned at once, with no paging.
    QVariantList arguments;
    const QString sql = filteredSelect(kRowColumns, filter, arguments);
    return database_->run([sql, arguments](SqlConnection& connection) {
        SqlStatement statement = connection.prepare(sql);
        bindAll(statement, arguments);
        QList<WatchRow> rows;
        while (statement.step())
            rows.append(readRow(statement));
        return rows;
    });
}

QCoro::Task<QList<qint64>> WatchListStore::queryIds(WatchFilter filter) const {
    // Same filter and order as query but with only the id column, so the model can hold every id
    // up front and fetch full rows a page at a time through rowsByIds.
    QVariantList arguments;
    const QString sql = filteredSelect(QStringLiteral("id"), filter, arguments);
    return database_->run([sql, arguments](SqlConnection& connection) {
        SqlStatement statement = connection.prepare(sql);
        bindAll(statement, arguments);
        QList<qint64> ids;
        while (statement.step())
            ids.append(statement.integer(0));
        return ids;
    });
}

QCoro::Task<QList<WatchRow>> WatchListStore::rowsByIds(QList<qint64> ids) const {
    // One cached statement is stepped once per id and reset before the next bind so it can run
    // again; an id that yields no row is skipped, so the result can be shorter than ids.
    return database_->run([ids = std::move(ids)](SqlConnection& connection) {
        SqlStatement& select = connection.cached(QStringLiteral("SELECT ") + kRowColumns +
                                                 QStringLiteral(" FROM follow_domains WHERE id=?"));
        QList<WatchRow> rows;
        rows.reserve(ids.size());
        for (const qint64 id : ids) {
            select.bind(1, id);
            if (select.step())
                rows.append(readRow(select));
            select.reset();
        }
        return rows;
    });
}

QCoro::Task<WatchCounts> WatchListStore::counts() const {
    // Total, expired and expiring are counted in one job on the same dates; the total also counts
    // rows that have no expiry date.
    const ExpiryDates dates = ExpiryDates::at(clock_());
    return database_->run([dates](SqlConnection& connection) {
        const ReminderCounts expiry = expiryCounts(connection, dates);
        return WatchCounts{
            countOf(connection, QStringLiteral("SELECT COUNT(*) AS c FROM follow_domains"), {}),
            expiry.expired, expiry.expiring};
    });
}

QCoro::Task<ReminderCounts> WatchListStore::reminderCounts() const {
    // Only the two expiry counts, without the total, on the same dates that counts uses.
    const ExpiryDates dates = ExpiryDates::at(clock_());
    return database_->run(
        [dates](SqlConnection& connection) { return expiryCounts(connection, dates); });
}

QCoro::Task<QStringList> WatchListStore::distinctSuffixes() const {
    // Rows with a null or empty suffix are left out; the query has no ORDER BY, so the order of
    // the result is not fixed.
    return database_->run([](SqlConnection& connection) {
        SqlStatement statement =
            connection.prepare(QStringLiteral("SELECT DISTINCT suffix FROM follow_domains WHERE "
                                              "suffix IS NOT NULL AND suffix != ''"));
        QStringList suffixes;
        while (statement.step())
            suffixes.append(statement.text(0));
        return suffixes;
    });
}

} // namespace kelvarn
