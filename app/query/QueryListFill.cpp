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
        const QString s = QLatin1Char('.') + LookupTables::key(suffix);
        if (s.size() > 1 && !normalized.contains(s))
            normalized.append(s);
    }
    return normalized;
}

// One page of prefixes read: how many there were and the id of the last one.
struct PrefixPage {
    int count = 0;
    qint64 lastId = 0;
};

// Inserts the names of the page of prefixes after afterId (keyset paging, so each page costs the
// same however far into the table it is).
PrefixPage fillFromPrefixPage(SqlConnection& connection, qint64 afterId,
                              const QStringList& suffixes, const QSet<QString>& known) {
    SqlStatement select = connection.prepare(QStringLiteral(
        "SELECT id, prefix FROM generated_prefixes WHERE id > ? ORDER BY id LIMIT ?"));
    select.bind(1, afterId).bind(2, kPrefixPageSize);
    PrefixPage page;
    QStringList prefixes;
    while (select.step()) {
        page.lastId = select.integer(0);
        prefixes.append(select.text(1));
    }
    page.count = static_cast<int>(prefixes.size());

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
    return page;
}

// A plain function, so the job is built outside the coroutine frame of the caller.
QCoro::Task<PrefixPage> fillPage(Database& database, qint64 afterId, QStringList suffixes,
                                 QSet<QString> known) {
    return database.transaction([afterId, suffixes = std::move(suffixes),
                                 known = std::move(known)](SqlConnection& connection) {
        return fillFromPrefixPage(connection, afterId, suffixes, known);
    });
}

} // namespace

QCoro::Task<qint64> QueryListStore::fillQueryList(QStringList suffixes) {
    QStringList normalized = normalizeSuffixes(suffixes);
    QSet<QString> known = LookupTables::current()->knownSuffixes;
    co_await deleteAll();
    // One job and one commit per page, so the screen's reads get their turn in between.
    for (qint64 afterId = 0;;) { // row ids start at 1
        const PrefixPage page = co_await fillPage(*database_, afterId, normalized, known);
        if (page.count == 0)
            break;
        afterId = page.lastId;
    }
    co_return co_await count();
}

} // namespace kelvarn
