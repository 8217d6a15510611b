#include "storage/WorkspaceSchema.h"

#include "storage/Database.h"
#include "storage/SeedDefaultDictionaries.h"

namespace kelvarn::WorkspaceSchema {

namespace {

void createQueryResultsIndexes(SqlConnection& c) {
    c.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_query_results_state ON query_results(query_state);"
        "CREATE INDEX IF NOT EXISTS idx_query_results_selected ON query_results(selected);"));
}

void createQueryResults(SqlConnection& c) {
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS query_results (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "selected INTEGER NOT NULL DEFAULT 1, domain TEXT NOT NULL UNIQUE, suffix TEXT, "
        "query_state TEXT NOT NULL DEFAULT 'new', status_text TEXT, reg_status INTEGER DEFAULT -1, "
        "created_date TEXT, expiry_date TEXT, registrar TEXT, registrant TEXT, email TEXT, "
        "name_servers TEXT, domain_status TEXT, raw TEXT, error TEXT, delete_time TEXT)"));
    createQueryResultsIndexes(c);
}

void createFollowDomains(SqlConnection& c) {
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS follow_domains (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "domain TEXT NOT NULL UNIQUE, suffix TEXT, reg_status_str TEXT, reg_date TEXT, exp_date "
        "TEXT, "
        "registrar TEXT, registrant TEXT, email TEXT, name_servers TEXT, domain_status TEXT, "
        "created_at TEXT DEFAULT (datetime('now')))"));
}

void createDictionariesAndSeed(SqlConnection& c) {
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS dictionaries (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "pid INTEGER NOT NULL DEFAULT 0, name TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', "
        "content_num INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL DEFAULT 0, "
        "create_time INTEGER NOT NULL DEFAULT 0, update_time INTEGER NOT NULL DEFAULT 0, "
        "is_system INTEGER NOT NULL DEFAULT 0)"));
    seedDefaultDictionaries(c);
}

void createAppSettings(SqlConnection& c) {
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS app_settings (key TEXT PRIMARY KEY, "
                          "value TEXT NOT NULL DEFAULT '')"));
}

void createGeneratedPrefixes(SqlConnection& c) {
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS generated_prefixes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "prefix TEXT NOT NULL UNIQUE, created_at TEXT DEFAULT (datetime('now')));"
        "CREATE INDEX IF NOT EXISTS idx_generated_prefixes_id ON generated_prefixes(id);"));
}

void createHistoryPrefixes(SqlConnection& c) {
    c.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS history_prefixes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "prefix TEXT NOT NULL UNIQUE, created_at TEXT DEFAULT (datetime('now')));"
        "CREATE INDEX IF NOT EXISTS idx_history_prefixes_id ON history_prefixes(id);"));
}

void insertPrefixCountIfAbsent(SqlConnection& c) {
    c.exec(QStringLiteral("INSERT OR IGNORE INTO app_settings (key, value) VALUES "
                          "('generated_prefixes_count', '0')"));
}

// Statements that may fail on files where an older version already made the change: the first
// failure ends the block quietly, the rest of the block is skipped.
void runGuarded(SqlConnection& c, std::initializer_list<const char*> statements) {
    try {
        for (const char* statement : statements)
            c.exec(QString::fromUtf8(statement));
    } catch (const DatabaseError&) {
    }
}

void create(SqlConnection& c) {
    createQueryResults(c);
    createFollowDomains(c);
    createDictionariesAndSeed(c);
    createAppSettings(c);
    createGeneratedPrefixes(c);
    createHistoryPrefixes(c);
    insertPrefixCountIfAbsent(c);
}

void upgrade(SqlConnection& c, int from) {
    if (from < 2) {
        createFollowDomains(c);
        runGuarded(c, {"ALTER TABLE query_results ADD COLUMN reg_status INTEGER DEFAULT -1",
                       "ALTER TABLE query_results ADD COLUMN delete_time TEXT DEFAULT ''",
                       "ALTER TABLE query_results ADD COLUMN domain_status TEXT DEFAULT ''"});
        createDictionariesAndSeed(c);
    }
    if (from < 11)
        createDictionariesAndSeed(c);
    if (from < 12)
        createAppSettings(c);
    if (from < 13)
        createGeneratedPrefixes(c);
    if (from < 14) {
        createAppSettings(c);
        insertPrefixCountIfAbsent(c);
    }
    if (from < 17) {
        runGuarded(c, {"ALTER TABLE dictionaries ADD COLUMN is_system INTEGER DEFAULT 0",
                       "UPDATE dictionaries SET is_system = 1"});
    }
    if (from < 18) {
        c.exec(QStringLiteral("DROP TABLE IF EXISTS generated_domains"));
        createGeneratedPrefixes(c);
        createAppSettings(c);
        c.exec(QStringLiteral("DELETE FROM app_settings WHERE key = 'generated_domains_count'"));
        insertPrefixCountIfAbsent(c);
    }
    if (from < 22) {
        createHistoryPrefixes(c);
        // An empty configuration means the default suffix table.
        c.exec(QStringLiteral(
            "INSERT OR REPLACE INTO app_settings (key, value) VALUES ('suffix_settings', '')"));
    }
}

} // namespace

void migrate(SqlConnection& connection) {
    const int from = connection.userVersion();
    if (from >= version)
        return;
    if (from == 0)
        create(connection);
    else
        upgrade(connection, from);
    connection.setUserVersion(version);
}

void ensureIndexes(SqlConnection& connection) {
    createQueryResultsIndexes(connection);
    // Only pending rows, ordered by suffix and then id: a claim of one suffix's next rows reads
    // just those rows instead of stepping over every pending row of the other groups. Rows
    // added as 'new' and finished rows cost nothing here.
    connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_query_results_pending_suffix "
                                   "ON query_results(suffix) WHERE query_state='pending'"));
    // The query screen reads a page by picking its ids from a narrow index in the shown order
    // and only then the (fat) rows: stepping over an offset of a million rows in the table
    // itself walks every reply stored. The id order and the status filter each have one here;
    // the sortable columns get theirs when first sorted by (ensureQueryOrderIndex).
    connection.exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_query_results_order_id ON query_results(id);"
        "CREATE INDEX IF NOT EXISTS idx_query_results_reg_status ON query_results(reg_status);"));
}

QString queryOrderIndexName(const QString& column) {
    return QStringLiteral("idx_query_results_order_") + column;
}

void ensureQueryOrderIndex(SqlConnection& connection, const QString& column) {
    connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + queryOrderIndexName(column) +
                    QStringLiteral(" ON query_results(") + column +
                    QStringLiteral(", reg_status)"));
}

} // namespace kelvarn::WorkspaceSchema
