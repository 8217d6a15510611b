/*
 * Tests seedDefaultDictionaries on SQLite files that hold only a hand-made dictionaries table.
 * SetUp opens a new file on each call, named from the incremented files counter (w1, w2, …), so a
 * test can call it again to start over on an empty file. User rows are inserted first, then seed()
 * runs the seeding inside a transaction, and count() checks the result with a WHERE clause
 * appended to a count query.
 */
#include "storage/SeedDefaultDictionaries.h"
#include "storage/Database.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

struct SeedTest : testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    int files = 0;

    void SetUp() override {
        // Because gtest calls SetUp before the test body, the first file is always w1.sqlite,
        // which the fallback test reuses as a seed source.
        db = awaitTask(Database::open(dir.filePath(QStringLiteral("w%1.sqlite").arg(++files))));
        awaitTask(db->run([](SqlConnection& c) {
            c.exec(QStringLiteral(
                "CREATE TABLE dictionaries (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER NOT "
                "NULL DEFAULT 0, name TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', content_num "
                "INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL DEFAULT 0, create_time INTEGER "
                "NOT NULL DEFAULT 0, update_time INTEGER NOT NULL DEFAULT 0, is_system INTEGER NOT "
                "NULL DEFAULT 0)"));
        }));
    }

    void addUserRows(int count) {
        awaitTask(db->run([count](SqlConnection& c) {
            for (int i = 0; i < count; ++i)
                c.prepare(QStringLiteral("INSERT INTO dictionaries (name) VALUES ('mine')")).exec();
        }));
    }

    void seed(const QString& seedFile) {
        awaitTask(db->transaction(
            [seedFile](SqlConnection& c) { seedDefaultDictionaries(c, seedFile); }));
    }

    qint64 count(const QString& where) {
        return awaitTask(db->run([where](SqlConnection& c) {
            auto statement =
                c.prepare(QStringLiteral("SELECT count(*) FROM dictionaries WHERE ") + where);
            statement.step();
            return statement.integer(0);
        }));
    }
};

// With five user rows every one is removed and system dictionaries take their place; one of them
// is '1位字母', holding 26 entries whose content starts with a and ends with z.
TEST_F(SeedTest, FiveRowsOrFewerAreReplacedBySystemDictionariesSixOrMoreStay) {
    addUserRows(5);
    seed(defaultDictionariesResource);
    EXPECT_EQ(count(QStringLiteral("name = 'mine'")), 0);
    EXPECT_GT(count(QStringLiteral("is_system = 1 AND pid = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("is_system = 0")), 0);
    EXPECT_EQ(count(QStringLiteral("name = '1位字母' AND content_num = 26 AND content LIKE 'a%z'")),
              1);

    SetUp(); // a fresh file
    addUserRows(6);
    seed(defaultDictionariesResource);
    // A condition of "1" counts every row; with six user rows the seed changes nothing.
    EXPECT_EQ(count(QStringLiteral("1")), 6);
}

// A seed file that does not exist, or w1.sqlite, whose dictionaries table is empty, leads to the
// same fallback: the two user rows go and three user rows appear, '1位字母' under '系统字典' and '自定义字典'
// at the top level.
TEST_F(SeedTest, UnreadableSeedFallsBackToThreeUserRows) {
    for (const QString& seedFile :
         {dir.filePath(QStringLiteral("missing.db")), dir.filePath(QStringLiteral("w1.sqlite"))}) {
        SetUp();
        addUserRows(2);
        seed(seedFile);
        EXPECT_EQ(count(QStringLiteral("1")), 3) << qPrintable(seedFile);
        EXPECT_EQ(count(QStringLiteral("is_system = 0")), 3);
        EXPECT_EQ(count(QStringLiteral("name = '1位字母' AND content_num = 26 AND pid = "
                                       "(SELECT id FROM dictionaries WHERE name = '系统字典')")),
                  1);
        EXPECT_EQ(count(QStringLiteral("name = '自定义字典' AND pid = 0 AND update_time = 0")), 1);
    }
}

} // namespace
