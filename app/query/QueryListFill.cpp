// QueryListStore::fillQueryList: the query list replaced by the generated prefixes combined with
// the chosen suffixes.

#include "query/QueryListStore.h"

#include "lookup/DomainName.h"
#include "lookup/LookupTables.h"
#include "query/QueryNameInsert.h"
#include "storage/Database.h"

namespace kelvarn {

namespace {

constexpr int kPrefixPageSize = 5000;

// Trimmed, lower-case, with a leading dot; empty texts, lone dots and repeats dropped.
QStringList normalizeSuffixes(const QStringList& suffixes) {
    QStringList normalized;
    for (const QString& suffix : suffixes) {
        QString s = suffix.trimmed().toLower();
        if (!s.startsWith(QLatin1Char('.')))
            s.prepend(QLatin1Char('.'));
        if (s.size() > 1 && !normalized.contains(s))
            normalized.append(s);
    }
    return normalized;
}

// Inserts the names of one page of prefixes; returns how many prefixes the page had.
int fillFromPrefixPage(SqlConnection& connection, qint64 offset, const QStringList& suffixes,
                       const QSet<QString>& known) {
    SqlStatement select = connection.prepare(
        QStringLiteral("SELECT prefix FROM generated_prefixes ORDER BY id LIMIT ? OFFSET ?"));
    select.bind(1, kPrefixPageSize).bind(2, offset);
    QStringList prefixes;
    while (select.step())
        prefixes.append(select.text(0));

    SqlBulkInsert insert = queryNameInsert(connection);
    const auto insertName = [&insert, &known](const QString& domain) {
        insert.add({domain, suffixOf(domain, known)});
    };
    for (const QString& prefix : prefixes) {
        const QString p = normalizeDomainInput(prefix);
        if (p.isEmpty())
            continue;
        if (p.contains(QLatin1Char('.'))) {
            if (!isAcceptedDomain(p, known))
                continue;
            insertName(p);
        }
        for (const QString& suffix : suffixes) {
            const QString name = normalizeDomainInput(p + suffix);
            if (!name.isEmpty() && isAcceptedDomain(name, known))
                insertName(name);
        }
    }
    insert.finish();
    return static_cast<int>(prefixes.size());
}

// A plain function, so the job is built outside the coroutine frame of the caller.
QCoro::Task<int> fillPage(Database& database, qint64 offset, QStringList suffixes,
                          QSet<QString> known) {
    return database.transaction([offset, suffixes = std::move(suffixes),
                                 known = std::move(known)](SqlConnection& connection) {
        return fillFromPrefixPage(connection, offset, suffixes, known);
    });
}

} // namespace

QCoro::Task<qint64> QueryListStore::fillQueryList(QStringList suffixes) {
    QStringList normalized = normalizeSuffixes(suffixes);
    QSet<QString> known = LookupTables::current()->knownSuffixes;
    co_await deleteAll();
    for (qint64 offset = 0;; offset += kPrefixPageSize) {
        // One job and one commit per page, so the screen's reads get their turn in between.
        const int read = co_await fillPage(*database_, offset, normalized, known);
        if (read == 0)
            break;
    }
    co_return co_await count();
}

} // namespace kelvarn
