/*
 * Builds a deterministic set of rows for benchmarks from a fixed-seed generator. Each row gets a
 * random lowercase name, a suffix taken in turn from a list of four, and an expiry date within the
 * given span. Its registration date is set yearsHeld years before that expiry. The same generator
 * is used for every draw, so each row depends on all the rows drawn before it.
 */
#include "support/FollowedRows.h"

#include <random>

namespace kelvarn::bench {

QList<WatchInsertRow> followedRows(int count, QDate firstExpiry, int expirySpanDays,
                                   int yearsHeld) {
    // The seed is fixed, so the same arguments give the same rows on every run.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 9);
    // Both bounds are inclusive, so an expiry can fall on firstExpiry + expirySpanDays itself.
    std::uniform_int_distribution<int> day(0, expirySpanDays);
    const QStringList suffixes{QStringLiteral("com"), QStringLiteral("cn"), QStringLiteral("net"),
                               QStringLiteral("top")};
    QList<WatchInsertRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int j = length(random); j > 0; --j)
            name.append(QChar(u'a' + letter(random)));
        // The suffix cycles with the index: i = 5 gives "cn".
        const QString& suffix = suffixes.at(i % suffixes.size());
        const QDate expiry = firstExpiry.addDays(day(random));
        // The random part is letters only and the index that follows is digits only, so two
        // different i never give the same full name.
        rows.append({name + QString::number(i) + u'.' + suffix,
                     suffix,
                     {QStringLiteral("已注册"),
                      expiry.addYears(-yearsHeld).toString(Qt::ISODate),
                      expiry.toString(Qt::ISODate),
                      QStringLiteral("Registrar Inc."),
                      {},
                      {},
                      QStringLiteral("ns1.example.net,ns2.example.net"),
                      QStringLiteral("ok")}});
    }
    return rows;
}

} // namespace kelvarn::bench
