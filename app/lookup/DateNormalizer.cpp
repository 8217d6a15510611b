/*
 * Turns a date from a reply into one common form. ISO-like text, with or without a time, becomes
 * "yyyy-MM-dd HH:mm" in UTC; other recognized forms become "yyyy-MM-dd" taken from the leading
 * date; anything else comes back trimmed and otherwise unchanged. The patterns are tried in a
 * fixed order, the first match wins, and each is compiled once into a static.
 */
#include "lookup/DateNormalizer.h"

#include "lookup/CompiledExpression.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace kelvarn {

namespace {

// Calendar date in basic or extended form, then an optional time with optional minutes,
// seconds and fraction, then an optional zone.
const QRegularExpression& isoPattern() {
    // Groups: 1–3 date, 4–6 time, 7 fraction, 8 whole zone, 9 sign, 10–11 zone hours and minutes;
    // "Z" fills no group 10 and so is read as UTC.
    static const QRegularExpression pattern = compiledExpression(QStringLiteral(
        R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

// A word missing from the table gives 0, which the callers treat as no match.
int monthNumber(const QString& word) {
    static const QHash<QString, int> months = {
        {QStringLiteral("jan"), 1},       {QStringLiteral("feb"), 2},
        {QStringLiteral("mar"), 3},       {QStringLiteral("apr"), 4},
        {QStringLiteral("may"), 5},       {QStringLiteral("jun"), 6},
        {QStringLiteral("jul"), 7},       {QStringLiteral("aug"), 8},
        {QStringLiteral("sep"), 9},       {QStringLiteral("oct"), 10},
        {QStringLiteral("nov"), 11},      {QStringLiteral("dec"), 12},
        {QStringLiteral("january"), 1},   {QStringLiteral("february"), 2},
        {QStringLiteral("march"), 3},     {QStringLiteral("april"), 4},
        {QStringLiteral("june"), 6},      {QStringLiteral("july"), 7},
        {QStringLiteral("august"), 8},    {QStringLiteral("september"), 9},
        {QStringLiteral("october"), 10},  {QStringLiteral("november"), 11},
        {QStringLiteral("december"), 12},
    };
    return months.value(word.toLower());
}

// The year is kept as text, while month and day are zero-padded without a range check: ("2024", 3,
// 5) gives "2024-03-05".
QString ymd(QStringView year, int month, int day) {
    return QStringLiteral("%1-%2-%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// An absent group gives an empty view and toInt gives 0, so missing time and zone parts count as
// zero.
int number(const QRegularExpressionMatch& match, int group) {
    return match.capturedView(group).toInt();
}

// Out-of-range parts roll over (month 13 is January of the next year, 30 February is early
// March), as calendar arithmetic on the parts does.
std::optional<QString> isoDateTime(const QString& text) {
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Month and day are added as offsets, so "2023-02-30" becomes 2023-02-01 plus 29 days, which
    // is 2023-03-02.
    const QDate start(number(match, 1), 1, 1);
    QDateTime moment(start.addMonths(number(match, 2) - 1).addDays(number(match, 3) - 1),
                     QTime(0, 0), Qt::UTC);
    // The fraction in group 7 is matched but never used.
    qint64 seconds =
        qint64(number(match, 4)) * 3600 + qint64(number(match, 5)) * 60 + number(match, 6);
    if (match.hasCaptured(10)) {
        const qint64 offset = qint64(number(match, 10)) * 3600 + qint64(number(match, 11)) * 60;
        // The offset is subtracted to reach UTC: "2024-01-01T03:00+08:00" gives 2023-12-31 19:00,
        // and "-05:00" adds five hours instead.
        seconds -= match.capturedView(9) == u"-" ? -offset : offset;
    }
    moment = moment.addSecs(seconds);
    // An invalid result, for example from year 0, makes normalizeDate fall through to the other
    // patterns.
    if (!moment.isValid())
        return std::nullopt;
    // Date-only text gets a time too: "2024-03-05" and "20240305" both give "2024-03-05 00:00".
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

QString normalizeDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    if (auto iso = isoDateTime(t))
        return *iso;

    // These patterns are anchored only at the start, so any trailing time or text is ignored; they
    // are reached only when the ISO pattern fails.
    static const QRegularExpression yearFirst =
        compiledExpression(QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2}))"));
    static const QRegularExpression compact =
        compiledExpression(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2}))"));
    static const QRegularExpression yearLast =
        compiledExpression(QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{4}))"));
    static const QRegularExpression dayMonthWord =
        compiledExpression(QStringLiteral(R"(^(\d{1,2})[- ]([A-Za-z]+)[- ](\d{4}))"));
    static const QRegularExpression monthWordDay =
        compiledExpression(QStringLiteral(R"(^([A-Za-z]+)[- ](\d{1,2})[,\- ]+(\d{4}))"));

    if (const auto m = yearFirst.match(t); m.hasMatch())
        return ymd(m.capturedView(1), number(m, 2), number(m, 3));
    // Reached only when digits follow the eight, as in "20240305x", since a bare "20240305"
    // already matched the ISO pattern; the digits are copied without any rollover.
    if (const auto m = compact.match(t); m.hasMatch())
        return QStringLiteral("%1-%2-%3")
            .arg(m.capturedView(1), m.capturedView(2), m.capturedView(3));
    if (const auto m = yearLast.match(t); m.hasMatch()) {
        // Month first unless the first number cannot be a month.
        const int a = number(m, 1);
        const int b = number(m, 2);
        return a <= 12 ? ymd(m.capturedView(3), a, b) : ymd(m.capturedView(3), b, a);
    }
    if (const auto m = dayMonthWord.match(t); m.hasMatch()) {
        // An unknown word, such as "Sept", gives 0, so this branch is skipped and the next pattern
        // is tried.
        if (const int month = monthNumber(m.captured(2)))
            return ymd(m.capturedView(3), month, number(m, 1));
    }
    // "March 5, 2024" gives 2024-03-05.
    if (const auto m = monthWordDay.match(t); m.hasMatch()) {
        if (const int month = monthNumber(m.captured(1)))
            return ymd(m.capturedView(3), month, number(m, 2));
    }
    // Text that no pattern recognizes is returned trimmed.
    return t;
}

} // namespace kelvarn
