/*
 * Collects the suffixes for a query, with the ticked common suffixes first and then the custom
 * ones, each only once.
 */
#include "generator/QuerySuffixes.h"

#include <QRegularExpression>
#include <QSet>

namespace kelvarn {

QStringList querySuffixes(const QStringList& commonSuffixes, const QMap<QString, bool>& ticks,
                          const QString& customText) {
    // A run of separators splits only once, but a leading or trailing separator still gives an
    // empty piece, which add drops: ".com;;.net;" gives ".com", ".net".
    static const QRegularExpression separators(QStringLiteral("[,，;；\\r\\n]+"));
    QStringList suffixes;
    QSet<QString> seen;
    const auto add = [&](const QString& suffix) {
        if (!suffix.isEmpty() && !seen.contains(suffix)) {
            seen.insert(suffix);
            suffixes.append(suffix);
        }
    };
    // Common suffixes are added first, so a custom piece that repeats a ticked suffix is skipped.
    for (const QString& suffix : commonSuffixes) {
        if (ticks.value(suffix))
            add(suffix);
    }
    for (const QString& piece : customText.split(separators))
        add(piece.trimmed());
    return suffixes;
}

} // namespace kelvarn
