/*
 * Holds the process-wide lookup tables. The built-in tables are read once from bundled TSV
 * resources. The installed tables sit behind a mutex-guarded shared pointer, which current copies
 * and install replaces, so a running lookup keeps its own snapshot while settings change.
 */
#include "lookup/LookupTables.h"

#include "lookup/BundledTable.h"

#include <QMutex>

namespace kelvarn {

namespace {

// Rows of a bundled TSV table: the first column and the last one.
QList<SuffixServer> readTable(const QString& resource) {
    QList<SuffixServer> rows;
    for (const QStringList& columns : readBundledTable(resource))
        rows.append({columns.first(), columns.last()});
    return rows;
}

QMutex& tablesMutex() {
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<const LookupTables>& installedTables() {
    static std::shared_ptr<const LookupTables> tables =
        std::make_shared<const LookupTables>(LookupTables::builtIn());
    return tables;
}

} // namespace

// For example " .COM" gives "com"; only one leading dot is removed, so "..cn" keeps ".cn".
QString LookupTables::key(const QString& suffix) {
    QString key = suffix.trimmed().toLower();
    if (key.startsWith(u'.'))
        key.remove(0, 1);
    return key;
}

// An entry with no "=", or one that starts with it, names no suffix. The suffix also becomes
// known, so suffixOf and isAcceptedDomain accept it.
bool LookupTables::overrideServer(QHash<QString, QString>& table, const QString& entry) {
    const qsizetype equals = entry.indexOf(u'=');
    if (equals <= 0)
        return false;
    const QString suffix = key(entry.left(equals));
    table.insert(suffix, entry.mid(equals + 1).trimmed());
    knownSuffixes.insert(suffix);
    return true;
}

const QList<SuffixServer>& builtInWhoisServers() {
    static const QList<SuffixServer> rows = readTable(QStringLiteral(":/lookup/whois-servers.tsv"));
    return rows;
}

const QList<SuffixServer>& builtInRdapBases() {
    static const QList<SuffixServer> rows = readTable(QStringLiteral(":/lookup/rdap-bases.tsv"));
    return rows;
}

// Built on the first call; only WHOIS rows add known suffixes, so a suffix listed only for RDAP is
// not known.
const LookupTables& LookupTables::builtIn() {
    static const LookupTables tables = [] {
        LookupTables built;
        for (const SuffixServer& row : builtInWhoisServers()) {
            built.whoisServers.insert(row.suffix, row.server);
            built.knownSuffixes.insert(row.suffix);
        }
        for (const SuffixServer& row : builtInRdapBases())
            built.rdapBases.insert(row.suffix, row.server);
        return built;
    }();
    return tables;
}

// The pointer is copied under the lock, so the caller keeps these tables alive even after a later
// install.
std::shared_ptr<const LookupTables> LookupTables::current() {
    QMutexLocker lock(&tablesMutex());
    return installedTables();
}

void LookupTables::install(LookupTables tables) {
    // Allocating before locking keeps the lock to a pointer swap; the old tables are freed when
    // their last snapshot is released.
    auto replacement = std::make_shared<const LookupTables>(std::move(tables));
    QMutexLocker lock(&tablesMutex());
    installedTables() = std::move(replacement);
}

void installSuffixTables(const QList<SuffixSetting>& settings) {
    // Starts empty, so the built-in tables are replaced, not merged. Every setting's suffix
    // becomes known even with no server, and a repeated suffix's later non-blank server overwrites
    // the earlier one.
    LookupTables tables;
    for (const SuffixSetting& setting : settings) {
        const QString key = LookupTables::key(setting.suffix);
        const QString whoisServer = setting.whoisServer.trimmed();
        const QString rdapUrl = setting.rdapUrl.trimmed();
        if (!whoisServer.isEmpty())
            tables.whoisServers.insert(key, whoisServer);
        if (!rdapUrl.isEmpty())
            tables.rdapBases.insert(key, rdapUrl);
        tables.knownSuffixes.insert(key);
    }
    LookupTables::install(std::move(tables));
}

} // namespace kelvarn
