/*
 * Builds the SQL WHERE text and its bound arguments for a watch-list query from a WatchFilter, and
 * the ORDER BY text for its sort. The condition starts as an always-true "1=1", and each filter
 * part that is set appends " AND …" with one "?" per argument. Arguments are added in the same
 * order as their marks, so the two must stay in step. Keywords, dates, suffixes, name lengths and
 * expiry each add a clause only when set.
 */
#include "watchlist/WatchCondition.h"

#include "storage/SortColumn.h"
#include "storage/TextLines.h"

namespace kelvarn {

namespace {

// Splits the text with trimmedLines and lowercases each entry, so keywords typed in any case are
// compared in lower case.
QStringList keywordList(const QString& text) {
    QStringList keywords = trimmedLines(text);
    for (QString& keyword : keywords)
        keyword = keyword.toLower();
    return keywords;
}

// Turns a keyword into a LIKE pattern, e.g. "abc" gives "abc%" for StartsWith, "%abc" for EndsWith
// and "%abc%" for Contains; any other mode value also falls through to the Contains pattern.
QString likePattern(const QString& keyword, KeywordMode mode) {
    switch (mode) {
    case KeywordMode::StartsWith:
        return keyword + u'%';
    case KeywordMode::EndsWith:
        return u'%' + keyword;
    case KeywordMode::Contains:
        break;
    }
    return u'%' + keyword + u'%';
}

// One "?" per value, joined by commas: a count of 3 gives "?,?,?".
QString placeholders(qsizetype count) {
    QStringList marks(count, QStringLiteral("?"));
    return marks.join(u',');
}

} // namespace

WatchCondition watchCondition(const WatchFilter& filter, const ExpiryDates& dates) {
    // The always-true start lets every later clause be appended as " AND …" whether or not
    // anything came before it.
    WatchCondition condition{QStringLiteral("1=1"), {}};
    QString& sql = condition.sql;
    QVariantList& arguments = condition.arguments;

    const QStringList keywords = keywordList(filter.keywords);
    if (!keywords.isEmpty()) {
        QStringList alternatives;
        for (const QString& keyword : keywords) {
            // A keyword holding a dot must equal the whole domain exactly; the OR of all
            // alternatives means a row matching any one keyword passes.
            if (keyword.contains(u'.')) {
                alternatives.append(QStringLiteral("domain = ?"));
                arguments.append(keyword);
            } else {
                // Matches only the name before the first dot: for "xabcy.com" instr gives 6, so
                // substr takes "xabcy", which "%abc%" matches.
                alternatives.append(
                    QStringLiteral("substr(domain, 1, instr(domain, '.') - 1) LIKE ?"));
                arguments.append(likePattern(keyword, filter.keywordMode));
            }
        }
        sql += QStringLiteral(" AND (") + alternatives.join(QStringLiteral(" OR ")) + u')';
    }

    const QString dateColumn = filter.dateField == WatchDateField::ExpDate
                                   ? QStringLiteral("exp_date")
                                   : QStringLiteral("reg_date");
    // Dates are yyyy-MM-dd text, so comparing them as text orders them by date; both bounds are
    // inclusive.
    if (!filter.startDate.isEmpty()) {
        sql += QStringLiteral(" AND ") + dateColumn + QStringLiteral(" >= ?");
        arguments.append(filter.startDate);
    }
    if (!filter.endDate.isEmpty()) {
        sql += QStringLiteral(" AND ") + dateColumn + QStringLiteral(" <= ?");
        arguments.append(filter.endDate);
    }

    QStringList suffixes = filter.suffixes;
    // Empty entries are dropped first, so a list holding only empty strings adds no suffix clause.
    suffixes.removeAll(QString());
    if (!suffixes.isEmpty()) {
        sql += QStringLiteral(" AND suffix IN (") + placeholders(suffixes.size()) + u')';
        for (const QString& suffix : suffixes)
            arguments.append(suffix);
    }

    if (filter.minLength > 0) {
        // The name part's length: the domain's length less its suffix and one more character for
        // the dot. The bound is bound as a number.
        sql += QStringLiteral(" AND LENGTH(domain) - LENGTH(suffix) - 1 >= ?");
        arguments.append(filter.minLength);
    }
    if (filter.maxLength > 0) {
        sql += QStringLiteral(" AND LENGTH(domain) - LENGTH(suffix) - 1 <= ?");
        arguments.append(filter.maxLength);
    }

    switch (filter.expiryFilter) {
    case ExpiryFilter::Expired:
        // Rows with an empty expiry date never count as expired or expiring; Expiring means after
        // today and on or before the date 30 days on.
        sql += QStringLiteral(" AND exp_date != '' AND exp_date <= ?");
        arguments.append(dates.today);
        break;
    case ExpiryFilter::Expiring:
        sql += QStringLiteral(" AND exp_date != '' AND exp_date > ? AND exp_date <= ?");
        arguments << dates.today << dates.in30;
        break;
    case ExpiryFilter::None:
        break;
    }
    return condition;
}

// An empty column sorts newest first by id; otherwise checkedOrderClause takes a descending flag,
// hence !ascending, and only the listed columns.
QString watchOrderClause(const QString& column, bool ascending) {
    if (column.isEmpty())
        return QStringLiteral("ORDER BY id DESC");
    return checkedOrderClause(column, !ascending,
                              {u"id", u"domain", u"suffix", u"reg_status_str", u"reg_date",
                               u"exp_date", u"registrar", u"registrant", u"email", u"name_servers",
                               u"domain_status", u"created_at"});
}

} // namespace kelvarn
