#include "lookup/RegistryDate.h"

#include "lookup/CompiledExpression.h"
#include "lookup/DateNormalizer.h"

#include <QRegularExpression>

namespace kelvarn {

namespace {

// Every expression is anchored at the start and has no nested repetition: a value is read in
// time linear in its (capped) length.
constexpr qsizetype MaxDateLength = 80;

struct Rewrite {
    QRegularExpression pattern;
    QString replacement; // in a layout that normalizeDate reads
};

const std::vector<Rewrite>& commonRewrites() {
    static const std::vector<Rewrite> rewrites = [] {
        std::vector<Rewrite> list;
        const std::pair<const char16_t*, const char16_t*> texts[] = {
            // 2007. 03. 02.
            {uR"(^(\d{4})\. (\d{1,2})\. (\d{1,2})\.?)", u"\\1/\\2/\\3"},
            // 2001-Aug-23.
            {uR"(^(\d{4})-([A-Za-z]{3,9})-(\d{1,2})\b)", u"\\3-\\2-\\1"},
            // 2nd April, 2001 / 28th April 2014
            {uR"(^(\d{1,2})(?:st|nd|rd|th) ([A-Za-z]{3,9}),? (\d{4}))", u"\\1 \\2 \\3"},
            // Thu Aug 03 2006 / Tue Feb 10 09:42:42 2004 / Fri Mar 29 22:03:53 GMT 2002
            {uR"(^[A-Za-z]{3},? ([A-Za-z]{3,9}) (\d{1,2}) (?:\d\d:\d\d:\d\d )?(?:[A-Z]{2,5} )?(\d{4}))",
             u"\\1 \\2 \\3"},
            // May 22 2002 with the time or zone before the year
            {uR"(^([A-Za-z]{3,9}) (\d{1,2}) \d\d:\d\d:\d\d (?:[A-Z]{2,5} )?(\d{4}))",
             u"\\1 \\2 \\3"},
        };
        for (const auto& [pattern, replacement] : texts)
            list.push_back(
                {compiledExpression(QString::fromUtf16(pattern)), QString::fromUtf16(replacement)});
        return list;
    }();
    return rewrites;
}

const QRegularExpression& dayFirstPattern() {
    static const QRegularExpression pattern =
        compiledExpression(QStringLiteral(R"(^(\d{1,2})[./-](\d{1,2})[./-](\d{4})(?!\d))"));
    return pattern;
}

} // namespace

QString normalizeRegistryDate(const QString& text, bool dayFirst) {
    const QString value = text.left(MaxDateLength).simplified();
    if (dayFirst) {
        const QRegularExpressionMatch match = dayFirstPattern().match(value);
        if (match.hasMatch() && match.capturedView(2).toInt() <= 12) {
            return normalizeDate(match.captured(3) + u'/' + match.captured(2) + u'/' +
                                 match.captured(1));
        }
    }
    for (const Rewrite& rewrite : commonRewrites()) {
        const QRegularExpressionMatch match = rewrite.pattern.match(value);
        if (!match.hasMatch())
            continue;
        QString rewritten = rewrite.replacement;
        for (int group = 3; group >= 1; --group)
            rewritten.replace(u'\\' + QString::number(group), match.captured(group));
        return normalizeDate(rewritten);
    }
    return normalizeDate(value);
}

} // namespace kelvarn
