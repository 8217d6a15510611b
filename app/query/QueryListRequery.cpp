// QueryListStore::requeryRow: the re-query of one row from the query screen's context menu.

#include "query/QueryListStore.h"

#include "lookup/DomainName.h"
#include "lookup/LookupDomain.h"
#include "query/DeletionTimeClient.h"
#include "storage/Database.h"

namespace kelvarn {

namespace {

// Reads the row's domain and, when the row exists, marks it 'running' with every result column
// emptied; the empty text when there is no such row.
QCoro::Task<QString> markRequeried(Database& database, qint64 id) {
    return database.transaction([id](SqlConnection& connection) {
        SqlStatement select =
            connection.prepare(QStringLiteral("SELECT domain FROM query_results WHERE id=?"));
        select.bind(1, id);
        if (!select.step())
            return QString();
        const QString domain = select.text(0);
        connection
            .prepare(QStringLiteral(
                "UPDATE query_results SET query_state='running', status_text='查询中', "
                "reg_status=-1, created_date='', expiry_date='', registrar='', registrant='', "
                "email='', name_servers='', domain_status='', delete_time='', raw='', error='' "
                "WHERE id=?"))
            .bind(1, id)
            .exec();
        return domain;
    });
}

QCoro::Task<LookupResult> lookUp(QString domain, QueryMode mode) {
    // Tasks are made in statements of their own: GCC 12 destroys the by-value arguments of a
    // coroutine twice when they are temporaries of the co_await expression itself.
    if (mode != QueryMode::DeleteTime) {
        QCoro::Task<LookupResult> lookup = lookupDomain(domain);
        co_return co_await std::move(lookup);
    }
    QCoro::Task<QHash<QString, LookupResult>> asking = lookupDeletionTimes(QStringList{domain});
    const QHash<QString, LookupResult> answers = co_await std::move(asking);
    const QString name = normalizeDomainInput(domain);
    if (answers.contains(name))
        co_return answers.value(name);
    co_return failedDeletionTime(name, QString());
}

} // namespace

QCoro::Task<std::optional<QueryRow>> QueryListStore::requeryRow(qint64 id, QueryMode mode) {
    const QString domain = co_await markRequeried(*database_, id);
    if (domain.isEmpty())
        co_return std::nullopt;
    QMap<qint64, LookupResult> results;
    QCoro::Task<LookupResult> lookup = lookUp(domain, mode);
    results.insert(id, co_await std::move(lookup));
    co_await writeResults(std::move(results));
    co_return co_await rowById(id);
}

} // namespace kelvarn
