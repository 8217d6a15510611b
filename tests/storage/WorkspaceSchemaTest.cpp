#include "storage/WorkspaceSchema.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/StateError.h"
#include "storage/StoragePaths.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Files of older versions, written with the plain SQL those versions used.
const char* const queryResultsV1 =
    "CREATE TABLE query_results (id INTEGER PRIMARY KEY AUTOINCREMENT, selected INTEGER NOT NULL "
    "DEFAULT 1, domain TEXT NOT NULL UNIQUE, suffix TEXT, query_state TEXT NOT NULL DEFAULT 'new', "
    "status_text TEXT, created_date TEXT, expiry_date TEXT, registrar TEXT, registrant TEXT, "
    "email TEXT, name_servers TEXT, raw TEXT, error TEXT);"
    "INSERT INTO query_results (domain) VALUES ('old.com');";
// Version 11 has three tables. The dictionaries insert makes one row with pid 0 and five with pid
// 1, so six rows in all; later tests count exactly these six.
const char* const tablesV11 =
    "CREATE TABLE query_results (id INTEGER PRIMARY KEY AUTOINCREMENT, selected INTEGER NOT NULL "
    "DEFAULT 1, domain TEXT NOT NULL UNIQUE, suffix TEXT, query_state TEXT NOT NULL DEFAULT 'new', "
    "status_text TEXT, reg_status INTEGER DEFAULT -1, created_date TEXT, expiry_date TEXT, "
    "registrar TEXT, registrant TEXT, email TEXT, name_servers TEXT, domain_status TEXT, raw TEXT, "
    "error TEXT, delete_time TEXT);"
    "CREATE TABLE follow_domains (id INTEGER PRIMARY KEY AUTOINCREMENT, domain TEXT NOT NULL "
    "UNIQUE, "
    "suffix TEXT, reg_status_str TEXT, reg_date TEXT, exp_date TEXT, registrar TEXT, registrant "
    "TEXT, "
    "email TEXT, name_servers TEXT, domain_status TEXT, created_at TEXT DEFAULT (datetime('now')));"
    "CREATE TABLE dictionaries (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT NULL DEFAULT "
    "0, "
    "name TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', content_num INTEGER NOT NULL DEFAULT 0, "
    "sort INTEGER NOT NULL DEFAULT 0, create_time INTEGER NOT NULL DEFAULT 0, update_time INTEGER "
    "NOT NULL DEFAULT 0);"
    "INSERT INTO dictionaries (pid, name) VALUES (0,'g'),(1,'a'),(1,'b'),(1,'c'),(1,'d'),(1,'e');";
// Version 16 adds a generated_domains_count setting of 12 and a generated_domains table; the
// version-16 test expects both to be gone after the upgrade.
const char* const tablesAddedBy16 =
    "CREATE TABLE app_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL DEFAULT '');"
    "INSERT INTO app_settings VALUES ('generated_domains_count', '12');"
    "CREATE TABLE generated_domains (id INTEGER PRIMARY KEY, domain TEXT);";
// A version-17 file already has is_system, with every existing row at its default of 0.
const char* const isSystemAddedBy17 =
    "ALTER TABLE dictionaries ADD COLUMN is_system INTEGER DEFAULT 0;";
// Version 21 drops generated_domains, empties app_settings and then stores a prefix count of 4 and
// a suffix_settings value. The test expects the count to survive and suffix_settings to read as an
// empty QString afterwards.
const char* const tablesAddedBy21 =
    "DROP TABLE generated_domains; DELETE FROM app_settings;"
    "CREATE TABLE generated_prefixes (id INTEGER PRIMARY KEY AUTOINCREMENT, prefix TEXT NOT NULL "
    "UNIQUE, created_at TEXT DEFAULT (datetime('now')));"
    "INSERT INTO app_settings VALUES ('generated_prefixes_count', '4'),"
    "('suffix_settings', '[{\"suffix\":\".zz\"}]');";

// The fixture gets a fresh temporary folder for each test, so no file carries over from one test
// to the next. dir must be declared before path, because path's initializer calls dir.filePath.
struct SchemaTest : testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("whois.sqlite"));

    // Runs the statements and then stamps the version, so migrate sees exactly this version. It
    // closes the database so that migrated() opens the file fresh.
    void writeOldFile(int version, const QStringList& sql) {
        auto db = awaitTask(Database::open(path));
        awaitTask(db->run([&](SqlConnection& c) {
            for (const QString& statement : sql)
                c.exec(statement);
            c.setUserVersion(version);
        }));
        awaitTask(db->close());
    }

    // Every upgrade step shares one transaction. A failing step throws DatabaseError out of
    // awaitTask, and in that case no database is returned.
    std::shared_ptr<Database> migrated() {
        auto db = awaitTask(Database::open(path));
        awaitTask(db->transaction([](SqlConnection& c) { WorkspaceSchema::migrate(c); }));
        return db;
    }

    template <typename T = QString> T scalar(Database& db, const QString& sql) {
        return awaitTask(db.run([sql](SqlConnection& c) {
            auto statement = c.prepare(sql);
            statement.step();
            if constexpr (std::is_same_v<T, QString>)
                return statement.text(0);
            else
                return statement.integer(0);
        }));
    }

    // Lists the objects of one type ('table' or 'index'). The NOT LIKE filter hides SQLite's own
    // objects, such as sqlite_sequence from AUTOINCREMENT and the sqlite_autoindex entries from
    // UNIQUE. ORDER BY name makes the list comparable element by element.
    QStringList names(Database& db, const QString& type) {
        return awaitTask(db.run([type](SqlConnection& c) {
            auto statement =
                c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name "
                                         "NOT LIKE 'sqlite_%' ORDER BY name"));
            statement.bind(1, type);
            QStringList result;
            while (statement.step())
                result << statement.text(0);
            return result;
        }));
    }

    QStringList columns(Database& db, const QString& table) {
        return awaitTask(db.run([table](SqlConnection& c) {
            auto statement = c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            statement.bind(1, table);
            QStringList result;
            while (statement.step())
                result << statement.text(0);
            return result;
        }));
    }
};

// Kept in alphabetical order, because names() sorts by name and QStringList equality also checks
// order.
const QStringList currentTables = {
    QStringLiteral("app_settings"),     QStringLiteral("dictionaries"),
    QStringLiteral("follow_domains"),   QStringLiteral("generated_prefixes"),
    QStringLiteral("history_prefixes"), QStringLiteral("query_results")};

TEST_F(SchemaTest, NewFileHasEveryTableAndTheCountRow) {
    auto db = migrated();
    EXPECT_EQ(scalar<qint64>(*db, QStringLiteral("PRAGMA user_version")), 22);
    EXPECT_EQ(names(*db, QStringLiteral("table")), currentTables);
    // Only the indexes the schema creates are counted here; the automatic UNIQUE indexes are
    // filtered out by names().
    EXPECT_EQ(names(*db, QStringLiteral("index")).size(), 4);
    // group_concat over the whole table means app_settings must hold exactly this one row; any
    // extra row would show up in the string.
    EXPECT_EQ(
        scalar(*db, QStringLiteral("SELECT group_concat(key || '=' || value) FROM app_settings")),
        QStringLiteral("generated_prefixes_count=0"));
    EXPECT_GT(scalar<qint64>(*db, QStringLiteral("SELECT count(*) FROM dictionaries")), 0);
}

TEST_F(SchemaTest, VersionOneFileGainsTheNewColumnsAndTables) {
    writeOldFile(1, {QString::fromUtf8(queryResultsV1)});
    auto db = migrated();
    EXPECT_EQ(names(*db, QStringLiteral("table")), currentTables);
    const QStringList queryColumns = columns(*db, QStringLiteral("query_results"));
    for (const char* column : {"reg_status", "delete_time", "domain_status"})
        EXPECT_TRUE(queryColumns.contains(QString::fromUtf8(column))) << column;
    // The 'old.com' row existed before reg_status was added, so its -1 comes from the column
    // default that ADD COLUMN fills into existing rows.
    EXPECT_EQ(scalar<qint64>(*db, QStringLiteral("SELECT reg_status FROM query_results")), -1);
    EXPECT_EQ(
        scalar(*db, QStringLiteral("SELECT value FROM app_settings WHERE key='suffix_settings'")),
        QString());
}

// Adding reg_status in advance makes the first ALTER of its block fail. The later columns of that
// same block are then missing, yet the version still reaches 22, so the failure ends only that
// block.
TEST_F(SchemaTest, FirstGuardedBlockEndsAtItsFirstFailure) {
    writeOldFile(1, {QString::fromUtf8(queryResultsV1),
                     QStringLiteral("ALTER TABLE query_results ADD COLUMN reg_status INTEGER")});
    auto db = migrated();
    const QStringList queryColumns = columns(*db, QStringLiteral("query_results"));
    EXPECT_FALSE(queryColumns.contains(QStringLiteral("delete_time")));
    EXPECT_FALSE(queryColumns.contains(QStringLiteral("domain_status")));
    EXPECT_EQ(scalar<qint64>(*db, QStringLiteral("PRAGMA user_version")), 22);
}

// A version-11 file has no is_system column, so the upgrade adds it and marks all six existing
// rows as system. It also creates the prefix count with 0.
TEST_F(SchemaTest, VersionElevenKeepsSixDictionaryRowsAndMarksThemSystem) {
    writeOldFile(11, {QString::fromUtf8(tablesV11)});
    auto db = migrated();
    EXPECT_EQ(names(*db, QStringLiteral("table")), currentTables);
    EXPECT_EQ(scalar<qint64>(*db, QStringLiteral("SELECT count(*) FROM dictionaries")), 6);
    EXPECT_EQ(scalar<qint64>(
                  *db, QStringLiteral("SELECT count(*) FROM dictionaries WHERE is_system = 1")),
              6);
    EXPECT_EQ(
        scalar(*db, QStringLiteral(
                        "SELECT value FROM app_settings WHERE key='generated_prefixes_count'")),
        QStringLiteral("0"));
}

// Starting at 16 also removes generated_domains and its count setting, and it still marks the six
// dictionary rows.
TEST_F(SchemaTest, VersionSixteenDropsOldDomainTablesAndMarksDictionariesSystem) {
    writeOldFile(16, {QString::fromUtf8(tablesV11), QString::fromUtf8(tablesAddedBy16)});
    auto db = migrated();
    EXPECT_EQ(names(*db, QStringLiteral("table")), currentTables);
    EXPECT_EQ(scalar<qint64>(
                  *db, QStringLiteral("SELECT count(*) FROM dictionaries WHERE is_system = 1")),
              6);
    EXPECT_EQ(scalar<qint64>(*db, QStringLiteral("SELECT count(*) FROM app_settings WHERE "
                                                 "key='generated_domains_count'")),
              0);
}

// Here is_system already exists and every row holds 0. The upgrade from 17 leaves those rows
// unmarked, so the count of marked rows stays 0.
TEST_F(SchemaTest, VersionSeventeenKeepsTheUsersOwnDictionariesUnmarked) {
    writeOldFile(17, {QString::fromUtf8(tablesV11), QString::fromUtf8(tablesAddedBy16),
                      QString::fromUtf8(isSystemAddedBy17)});
    auto db = migrated();
    EXPECT_EQ(scalar<qint64>(
                  *db, QStringLiteral("SELECT count(*) FROM dictionaries WHERE is_system = 1")),
              0);
    EXPECT_EQ(names(*db, QStringLiteral("table")), currentTables);
}

// Only the later steps run, so the stored count of 4 stays while suffix_settings is reset.
TEST_F(SchemaTest, VersionTwentyOneReturnsSuffixesToDefaultsAndKeepsTheCount) {
    writeOldFile(21, {QString::fromUtf8(tablesV11), QString::fromUtf8(tablesAddedBy16),
                      QString::fromUtf8(isSystemAddedBy17), QString::fromUtf8(tablesAddedBy21)});
    auto db = migrated();
    EXPECT_EQ(names(*db, QStringLiteral("table")), currentTables);
    EXPECT_EQ(
        scalar(*db, QStringLiteral("SELECT value FROM app_settings WHERE key='suffix_settings'")),
        QString());
    EXPECT_EQ(
        scalar(*db, QStringLiteral(
                        "SELECT value FROM app_settings WHERE key='generated_prefixes_count'")),
        QStringLiteral("4"));
}

// At version 22 migrate creates nothing, so the marker table is the only table in the file.
TEST_F(SchemaTest, CurrentVersionRunsNoStep) {
    writeOldFile(22, {QStringLiteral("CREATE TABLE marker (x)")});
    auto db = migrated();
    EXPECT_EQ(names(*db, QStringLiteral("table")), QStringList{QStringLiteral("marker")});
}

TEST_F(SchemaTest, FailingUpgradeLeavesTheOldVersion) {
    // A table named like an index the upgrade creates makes that step fail.
    writeOldFile(12, {QString::fromUtf8(tablesV11),
                      QStringLiteral("CREATE TABLE idx_generated_prefixes_id (x)")});
    // The CREATE INDEX clashes with the table of the same name, and the whole transaction rolls
    // back. The version therefore stays at 12, and no table from earlier steps of the same run,
    // such as generated_prefixes, remains.
    EXPECT_THROW(migrated(), DatabaseError);
    auto db = awaitTask(Database::open(path));
    EXPECT_EQ(scalar<qint64>(*db, QStringLiteral("PRAGMA user_version")), 12);
    EXPECT_FALSE(
        names(*db, QStringLiteral("table")).contains(QStringLiteral("generated_prefixes")));
}

// A file that an older build created or upgraded, opened as a workspace: the upgrade steps never
// made the query list's indexes.
struct OpenedOldFileTest : SchemaTest {
    const QString uid = QStringLiteral("1001");
    const QString id = QStringLiteral("0f8e4c1a-2b3d-4e5f-8a9b-0c1d2e3f4a5b");
    // The override must be set before the path is computed, because workspaceDatabaseFile places
    // the file under the application folder.
    void SetUp() override {
        setAppDataDirOverride(dir.path());
        path = StoragePaths::workspaceDatabaseFile(uid, id);
    }
    // Clearing the override sends later tests back to the default location.
    void TearDown() override { setAppDataDirOverride({}); }

    // How SQLite runs the claim of the next pending rows of one suffix.
    QString queryPlan(Database& db) {
        // In EXPLAIN QUERY PLAN output, column 3 is the detail text of each step. The steps are
        // joined with line breaks so a single contains() can find an index name.
        return awaitTask(db.run([](SqlConnection& c) {
            auto plan = c.prepare(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT id, domain FROM query_results WHERE "
                               "query_state='pending' AND suffix=? ORDER BY id LIMIT ?"));
            QStringList steps;
            while (plan.step())
                steps << plan.text(3);
            return steps.join(QLatin1Char('\n'));
        }));
    }
};

TEST_F(OpenedOldFileTest, GainsTheQueryIndexesAndKeepsItsVersion) {
    struct Case {
        const char* what;
        int version;
        QStringList sql;
    };
    const QStringList version21 = {QString::fromUtf8(tablesV11), QString::fromUtf8(tablesAddedBy16),
                                   QString::fromUtf8(isSystemAddedBy17),
                                   QString::fromUtf8(tablesAddedBy21)};
    // One case is a file upgraded from 21. The other is a file already at 22 that has
    // history_prefixes but none of the query indexes. Both must gain the indexes when opened.
    const Case cases[] = {
        {"upgraded from version 21", 21, version21},
        {"current version without the indexes", 22,
         version21 + QStringList{QStringLiteral(
                         "CREATE TABLE history_prefixes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "prefix TEXT NOT NULL UNIQUE, created_at TEXT)")}},
    };
    // The main file and its -wal and -shm side files are removed, so the second case starts with
    // nothing left over from the first.
    for (const Case& c : cases) {
        for (const QString& file :
             {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            QFile::remove(file);
        writeOldFile(c.version, c.sql);
        // The file is opened through WorkspaceDatabase rather than migrated(), because the indexes
        // are expected from opening a workspace.
        WorkspaceDatabase workspace(uid, id);
        awaitTask(workspace.open());
        Database& db = *workspace.database();

        const QStringList indexes = names(db, QStringLiteral("index"));
        for (const char* index : {"idx_query_results_state", "idx_query_results_selected",
                                  "idx_query_results_pending_suffix"})
            EXPECT_TRUE(indexes.contains(QString::fromUtf8(index))) << c.what << ": " << index;
        EXPECT_EQ(scalar<qint64>(db, QStringLiteral("PRAGMA user_version")), 22) << c.what;
        // The claim of one suffix group's next rows goes straight to that group's pending rows.
        EXPECT_TRUE(queryPlan(db).contains(QStringLiteral("idx_query_results_pending_suffix")))
            << c.what << ": " << queryPlan(db).toStdString();
        awaitTask(workspace.close());
    }
}

struct WorkspaceDatabaseTest : testing::Test {
    QTemporaryDir dir;
    void SetUp() override { setAppDataDirOverride(dir.path()); }
    void TearDown() override { setAppDataDirOverride({}); }
};

// open creates the workspace file. A key that was never written reads as an empty QString, and a
// written key reads back as written. After close, settings calls throw StateError.
TEST_F(WorkspaceDatabaseTest, OpensTheWorkspaceFileAndItsSettings) {
    const QString id = QStringLiteral("0f8e4c1a-2b3d-4e5f-8a9b-0c1d2e3f4a5b");
    WorkspaceDatabase workspace(QStringLiteral("1001"), id);
    awaitTask(workspace.open());
    EXPECT_TRUE(QFileInfo::exists(StoragePaths::workspaceDatabaseFile(QStringLiteral("1001"), id)));
    EXPECT_EQ(awaitTask(workspace.getSetting(QStringLiteral("never_written"))), QString());
    awaitTask(workspace.setSetting(QStringLiteral("user_uid"), QStringLiteral("1001")));
    EXPECT_EQ(awaitTask(workspace.getSetting(QStringLiteral("user_uid"))), QStringLiteral("1001"));
    awaitTask(workspace.close());
    EXPECT_THROW(awaitTask(workspace.getSetting(QStringLiteral("user_uid"))), StateError);
}

// Without a user, open finishes but leaves the workspace closed, and settings calls throw
// StateError. With a user but an empty workspace id, open itself throws StateError with the
// message the test compares.
TEST_F(WorkspaceDatabaseTest, WithoutUserOnlyTheSharedFileOpens) {
    WorkspaceDatabase beforeLogin;
    awaitTask(beforeLogin.open());
    EXPECT_FALSE(beforeLogin.isOpen());
    EXPECT_THROW(awaitTask(beforeLogin.setSetting(QStringLiteral("k"), QStringLiteral("v"))),
                 StateError);

    WorkspaceDatabase noWorkspace(QStringLiteral("1001"), QString());
    try {
        awaitTask(noWorkspace.open());
        FAIL() << "expected a StateError";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("未指定工作空间，请先选择或创建工作空间"));
    }
}

} // namespace
