/*
 * Reads the bundled tab-separated rule table once and builds, per suffix, the verdict texts,
 * status values, field labels and date order that RegistryRules holds. Each row has a reading, a
 * way of matching, a scope of suffixes or "*", and a text. A row that cannot be parsed stops the
 * program. forSuffix caches the rules of each suffix behind a mutex, so the table is filtered once
 * per suffix and the shared rules are only read afterwards.
 */
#include "lookup/RegistryRules.h"

#include "lookup/BundledTable.h"
#include "lookup/RegStatus.h"

#include <QList>
#include <QMutex>

namespace kelvarn {

namespace {

struct RuleRow {
    QString reading;
    QString how;
    QStringList scope; // empty: every registry
    QString text;
};

const QHash<QString, RegistryField>& fieldNames() {
    static const QHash<QString, RegistryField> names = {
        {QStringLiteral("created"), RegistryField::Created},
        {QStringLiteral("expires"), RegistryField::Expires},
        {QStringLiteral("registrar"), RegistryField::Registrar},
        {QStringLiteral("nameserver"), RegistryField::NameServer},
        {QStringLiteral("status"), RegistryField::Status},
    };
    return names;
}

// A misspelt rule would be ignored without a word; the bundled table is part of the build, so
// a rule this reader does not understand stops the program at once.
bool isUnderstood(const RuleRow& row) {
    if (row.reading == u"available" || row.reading == u"reserved" || row.reading == u"limited")
        return row.how == u"phrase" || row.how == u"line" || row.how == u"status";
    if (fieldNames().contains(row.reading))
        return row.how == u"label";
    // A dayfirst row takes "-" in its how column, yet its text column must still be non-empty,
    // because every row's text is checked.
    return row.reading == u"dayfirst" && row.how == u"-";
}

QList<RuleRow> readRuleRows() {
    QList<RuleRow> rows;
    for (const QStringList& columns :
         readBundledTable(QStringLiteral(":/lookup/whois-rules.tsv"))) {
        const QString line = columns.join(u'\t');
        // Exactly four columns are required, so a tab inside the text makes the row malformed and
        // stops the program.
        if (columns.size() != 4)
            qFatal("Malformed WHOIS rule: %s", qPrintable(line));
        const QString scope = columns.at(2).trimmed();
        RuleRow row{columns.at(0).trimmed(), columns.at(1).trimmed(),
                    scope == u"*" ? QStringList() : scope.split(u','),
                    columns.at(3).trimmed().toLower()};
        if (!isUnderstood(row) || row.text.isEmpty())
            qFatal("WHOIS rule not understood: %s", qPrintable(line));
        rows.append(std::move(row));
    }
    return rows;
}

const QList<RuleRow>& ruleRows() {
    static const QList<RuleRow> rows = readRuleRows();
    return rows;
}

bool inScope(const RuleRow& row, const QString& suffix) {
    if (row.scope.isEmpty())
        return true;
    // For example, the suffix "com.cn" has the last label "cn", so a row scoped to "com.cn" or to
    // "cn" applies. A suffix without a dot is its own last label.
    const QString lastLabel = suffix.mid(suffix.lastIndexOf(u'.') + 1);
    return row.scope.contains(suffix) || row.scope.contains(lastLabel);
}

RegistryRules buildRules(const QString& suffix) {
    RegistryRules rules;
    // This sets the order of rules.verdicts, which is the order the verdicts are tried in:
    // refusal, then reservation, then not found.
    const std::pair<const char16_t*, int> verdictOrder[] = {
        {u"limited", RegStatus::RateLimited},
        {u"reserved", RegStatus::Reserved},
        {u"available", RegStatus::Available},
    };
    for (const auto& [reading, code] : verdictOrder) {
        VerdictRules verdict;
        verdict.code = code;
        for (const RuleRow& row : ruleRows()) {
            if (row.reading != QStringView(reading) || !inScope(row, suffix))
                continue;
            if (row.how == u"phrase")
                verdict.phrases.emplace_back(row.text);
            else if (row.how == u"line")
                verdict.lines.append(row.text);
            else if (row.how == u"status")
                rules.statusValues.insert(row.text, code);
        }
        rules.verdicts.push_back(std::move(verdict));
    }
    for (const RuleRow& row : ruleRows()) {
        if (!inScope(row, suffix))
            continue;
        if (row.how == u"label")
            rules.labels.insert(row.text, fieldNames().value(row.reading));
        else if (row.reading == u"dayfirst")
            rules.dayFirst = true;
    }
    return rules;
}

} // namespace

bool VerdictRules::matches(QStringView lowerReply) const {
    for (const QStringMatcher& phrase : phrases) {
        if (phrase.indexIn(lowerReply) >= 0)
            return true;
    }
    if (lines.isEmpty())
        return false;
    qsizetype start = 0;
    // Each trimmed line must equal a listed line exactly. For example, "  no match\r" becomes "no
    // match", because trimmed() also drops the carriage return.
    while (start < lowerReply.size()) {
        qsizetype end = lowerReply.indexOf(u'\n', start);
        if (end < 0)
            end = lowerReply.size();
        const QStringView line = lowerReply.mid(start, end - start).trimmed();
        start = end + 1;
        if (lines.contains(line))
            return true;
    }
    return false;
}

std::shared_ptr<const RegistryRules> RegistryRules::forSuffix(const QString& suffix) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const RegistryRules>> bySuffix;
    QMutexLocker lock(&mutex);
    // operator[] inserts an empty pointer for a new suffix, and it is filled below while the lock
    // is held, so each suffix is built once.
    std::shared_ptr<const RegistryRules>& rules = bySuffix[suffix];
    if (!rules)
        rules = std::make_shared<const RegistryRules>(buildRules(suffix));
    return rules;
}

} // namespace kelvarn
