#pragma once

#include "lookup/SuffixSetting.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace kelvarn {

// The process-wide server tables: WHOIS server and RDAP base by suffix (lower case, no leading
// dot) and the set of known suffixes. They start from the built-in tables and are replaced as a
// whole when a workspace installs its suffix settings; a lookup reads whichever tables are
// installed at the moment it reads them.
struct LookupTables {
    QHash<QString, QString> whoisServers;
    QHash<QString, QString> rdapBases;
    QSet<QString> knownSuffixes;

    QString whoisServer(const QString& suffix) const { return whoisServers.value(suffix); }
    QString rdapBase(const QString& suffix) const { return rdapBases.value(suffix); }

    // Points a suffix at a server from an entry "SUFFIX=SERVER" (a relay of the user's, a test
    // fake); false when the entry names no suffix.
    bool overrideWhoisServer(const QString& entry) { return overrideServer(whoisServers, entry); }
    bool overrideRdapBase(const QString& entry) { return overrideServer(rdapBases, entry); }

    // A suffix as the tables key it: trimmed, lower case, without one leading dot.
    static QString key(const QString& suffix);

    // The installed tables; the snapshot stays valid while a newer one is installed.
    static std::shared_ptr<const LookupTables> current();
    static void install(LookupTables tables);

    // The built-in tables (89 WHOIS servers, 11 RDAP bases), read from the bundled data files.
    static const LookupTables& builtIn();

private:
    bool overrideServer(QHash<QString, QString>& table, const QString& entry);
};

// One row of a built-in table, in the table's fixed order.
struct SuffixServer {
    QString suffix; // as keyed: lower case, no leading dot, Chinese suffixes in Chinese
    QString server;
};
const QList<SuffixServer>& builtInWhoisServers();
const QList<SuffixServer>& builtInRdapBases();

// Replaces all three tables from a workspace's suffix settings, in their saved order.
void installSuffixTables(const QList<SuffixSetting>& settings);

} // namespace kelvarn
