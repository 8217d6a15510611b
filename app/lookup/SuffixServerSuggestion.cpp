/*
 * Suggests a suffix's WHOIS host and RDAP base by taking the built-in tables' values first and
 * filling each empty one from a bundled all-TLD table. The bundled table is parsed once, on first
 * use, and shared by every later call.
 */
#include "lookup/SuffixServerSuggestion.h"

#include "lookup/BundledTable.h"
#include "lookup/LookupTables.h"

#include <QHash>

namespace kelvarn {

namespace {

// The all-TLD table keyed by the Unicode form and by the ASCII form of each top-level domain.
const QHash<QString, SuffixServerSuggestion>& allTldServers() {
    static const QHash<QString, SuffixServerSuggestion> table = [] {
        QHash<QString, SuffixServerSuggestion> byKey;
        for (const QStringList& columns :
             readBundledTable(QStringLiteral(":/lookup/tld-servers.tsv"))) {
            // A row must have exactly four columns; any other count stops the process.
            if (columns.size() != 4)
                qFatal("Malformed top-level domain row: %s", qPrintable(columns.join(u' ')));
            const auto present = [](const QString& text) {
                // A "-" column means the registry has no such server and becomes an empty string.
                return text == u"-" ? QString() : text;
            };
            const SuffixServerSuggestion servers{present(columns.at(2)), present(columns.at(3))};
            byKey.insert(columns.at(0), servers);
            byKey.insert(columns.at(1), servers);
        }
        return byKey;
    }();
    return table;
}

} // namespace

SuffixServerSuggestion suggestSuffixServers(const QString& suffix) {
    const QString key = LookupTables::key(suffix);
    const LookupTables& builtIn = LookupTables::builtIn();
    SuffixServerSuggestion suggestion{builtIn.whoisServer(key), builtIn.rdapBase(key)};
    // The text after the last dot, e.g. "uk" for "co.uk"; with no dot lastIndexOf gives -1 and the
    // whole key is kept.
    const QString lastLabel = key.mid(key.lastIndexOf(u'.') + 1);
    const SuffixServerSuggestion registry =
        allTldServers().value(key, allTldServers().value(lastLabel));
    if (suggestion.whoisServer.isEmpty())
        suggestion.whoisServer = registry.whoisServer;
    if (suggestion.rdapBase.isEmpty())
        suggestion.rdapBase = registry.rdapBase;
    return suggestion;
}

} // namespace kelvarn
