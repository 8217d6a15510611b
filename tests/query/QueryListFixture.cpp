/*
 * Sets up each test with a fresh temporary application-data folder, an open workspace database for
 * a fixed pair of ids, and a QueryListStore on that database. The helpers run SQL on the
 * connection through Database::run and block with awaitTask. They read or write query_state and
 * other columns the store does not expose. TearDown drops the store and the database pointer
 * before closing the workspace.
 */
#include "QueryListFixture.h"

#include "storage/AppDataDir.h"

namespace kelvarn::querytest {

void QueryListFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // The override must be in place before the workspace opens, so its files land in the temporary
    // folder.
    setAppDataDirOverride(dir.path());
    workspace = WorkspaceDatabase(QStringLiteral("10001"),
                                  QStringLiteral("3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e"));
    awaitTask(workspace.open());
    database = workspace.database();
    store.emplace(database);
}

void QueryListFixture::TearDown() {
    // The store holds the database, so both are released before the workspace is closed.
    store.reset();
    database.reset();
    awaitTask(workspace.close());
}

QString QueryListFixture::stateOf(const QString& domain) {
    return awaitTask(database->run([domain](SqlConnection& c) {
        SqlStatement s =
            c.prepare(QStringLiteral("SELECT query_state FROM query_results WHERE domain=?"));
        s.bind(1, domain);
        // "<missing>" marks a domain with no row; idOf below uses -1 for the same case.
        return s.step() ? s.text(0) : QStringLiteral("<missing>");
    }));
}

qint64 QueryListFixture::idOf(const QString& domain) {
    return awaitTask(database->run([domain](SqlConnection& c) {
        SqlStatement s = c.prepare(QStringLiteral("SELECT id FROM query_results WHERE domain=?"));
        s.bind(1, domain);
        return s.step() ? s.integer(0) : qint64(-1);
    }));
}

void QueryListFixture::setColumns(const QString& domain, const QVariantMap& values) {
    awaitTask(database->run([domain, values](SqlConnection& c) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // Column names come from the test itself.
            SqlStatement s = c.prepare(QStringLiteral("UPDATE query_results SET ") + it.key() +
                                       QStringLiteral("=? WHERE domain=?"));
            s.bind(1, it.value()).bind(2, domain);
            s.exec();
        }
    }));
}

void QueryListFixture::exec(const QString& sql) {
    awaitTask(database->run([sql](SqlConnection& c) { c.exec(sql); }));
}

} // namespace kelvarn::querytest
