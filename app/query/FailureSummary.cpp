/*
 * Builds the short failure text of a row from its error, or from its raw reply when there is no
 * error. Lines tagged "RDAP:" or "WHOIS:" are preferred, then the first line, then the status
 * text. The result is capped in length.
 */
#include "query/FailureSummary.h"

#include "lookup/LookupResult.h"
#include "storage/TextLines.h"

namespace kelvarn {

namespace {

constexpr int kMaxSummaryLength = 60;

QString firstLineWithPrefix(const QStringList& lines, QStringView prefix) {
    for (const QString& line : lines) {
        // Only the line is upper-cased, so prefixes must be passed in upper case. "rdap: timeout"
        // matches "RDAP:".
        if (line.toUpper().startsWith(prefix))
            return line;
    }
    return {};
}

QString reasonOf(const LookupResult& result) {
    const QString& source = result.error.isEmpty() ? result.raw : result.error;
    const QStringList lines = trimmedLines(source);
    const QString whois = firstLineWithPrefix(lines, u"WHOIS:");
    const QString rdap = firstLineWithPrefix(lines, u"RDAP:");
    if (!whois.isEmpty() && !rdap.isEmpty())
        return QStringLiteral("WHOIS 失败，RDAP 也失败：") + rdap.mid(5).trimmed();
    if (!rdap.isEmpty())
        return rdap;
    if (!whois.isEmpty())
        return whois;
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace

QString failureSummary(const LookupResult& result) {
    // Code 9, listed by the status filter as 查询受限, always shows this fixed text, whatever the
    // error says.
    if (result.regStatus == 9)
        return QStringLiteral("被服务器限制");
    QString summary = reasonOf(result);
    if (summary.isEmpty())
        summary = result.statusText.isEmpty() ? QStringLiteral("查询失败") : result.statusText;
    // A 61-character reason becomes its first 60 characters plus "...", 63 characters in all.
    if (summary.size() > kMaxSummaryLength)
        summary = summary.left(kMaxSummaryLength) + QStringLiteral("...");
    return summary;
}

} // namespace kelvarn
