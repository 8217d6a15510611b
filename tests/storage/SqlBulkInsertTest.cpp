/*
 * Tests SqlBulkInsert, which takes an INSERT head and a per-row placeholder group, collects rows
 * through add and writes them once finish is called. The fixture comes from TemporaryDatabaseTest,
 * and rows() reads table t back as "a|b|typeof(b)" in id order, so a test can check both the value
 * and the SQLite storage type of b. The cases cover row counts around the chunk size, empty text,
 * ignored duplicates, and a failing chunk inside a transaction.
 */
#include "storage/SqlBulkInsert.h"
#include "TemporaryDatabaseTest.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

struct SqlBulkInsertTest : TemporaryDatabaseTest {
    // Every row of t as "a|b|typeof(b)", in insertion order.
    QStringList rows() {
        return awaitTask(db->run([](SqlConnection& c) {
            QStringList out;
            auto select = c.prepare(QStringLiteral("SELECT a, b, typeof(b) FROM t ORDER BY id"));
            while (select.step())
                out.append(select.text(0) + u'|' + select.text(1) + u'|' + select.text(2));
            return out;
        }));
    }
};

// Row counts around the chunk size: below it, exactly one chunk, and chunks plus a remainder.
TEST_F(SqlBulkInsertTest, EveryRowArrivesInOrderWhateverTheChunking) {
    // 137 rows make two full chunks of fifty and a remainder of 37; 49, 50 and 51 sit just around
    // a single chunk.
    for (int count : {1, 49, 50, 51, 137}) {
        SCOPED_TRACE(count);
        // The table is dropped and rebuilt each round so that rows() sees only this round's rows.
        awaitTask(db->run([](SqlConnection& c) {
            c.exec(QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t(id INTEGER PRIMARY KEY "
                                  "AUTOINCREMENT, a TEXT UNIQUE, b, c TEXT)"));
        }));
        awaitTask(db->transaction([count](SqlConnection& c) {
            // The row template holds the literal 'fixed', so only the two placeholders are bound
            // from each add call.
            SqlBulkInsert insert(c, QStringLiteral("INSERT INTO t (a, b, c)"),
                                 QStringLiteral("(?, ?, 'fixed')"));
            for (int i = 0; i < count; ++i)
                insert.add({QString::number(i), QStringLiteral("值%1").arg(i)});
            insert.finish();
        }));
        const QStringList got = rows();
        ASSERT_EQ(got.size(), count);
        EXPECT_EQ(got.first(), QStringLiteral("0|值0|text"));
        EXPECT_EQ(got.last(), QStringLiteral("%1|值%1|text").arg(count - 1));
    }
}

// Two rules are checked together: an empty QString is stored as text rather than NULL, and INSERT
// OR IGNORE keeps the first "x", giving 1 + 60 = 61 rows.
TEST_F(SqlBulkInsertTest, EmptyTextStaysTextAndIgnoredDuplicatesKeepTheFirstRow) {
    awaitTask(db->transaction([](SqlConnection& c) {
        c.exec(QStringLiteral(
            "CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT UNIQUE, b)"));
        SqlBulkInsert insert(c, QStringLiteral("INSERT OR IGNORE INTO t (a, b)"),
                             QStringLiteral("(?, ?)"));
        insert.add({QStringLiteral("x"), QString()});
        for (int i = 0; i < 60; ++i) // the repeat lands in a later chunk than the first
            insert.add({QStringLiteral("y%1").arg(i), QStringLiteral("first")});
        insert.add({QStringLiteral("x"), QStringLiteral("second")});
        insert.finish();
    }));
    const QStringList got = rows();
    ASSERT_EQ(got.size(), 61);
    EXPECT_EQ(got.first(), QStringLiteral("x||text"));
}

// Twelve values a row make chunks shorter than fifty rows; a duplicate in the last chunk fails
// the whole transaction, so nothing of it stays.
TEST_F(SqlBulkInsertTest, WideRowsAndAFailingChunkRollBackTogether) {
    awaitTask(db->run([](SqlConnection& c) {
        c.exec(QStringLiteral("CREATE TABLE w(k TEXT PRIMARY KEY, v1, v2, v3, v4, v5, v6, v7, v8, "
                              "v9, v10, v11)"));
    }));
    // Builds the transaction body; with repeatFirst, the last row reuses key "0", e.g. for 100
    // rows the row at i = 99 collides with the first row's primary key.
    const auto insertRows = [](int count, bool repeatFirst) {
        return [count, repeatFirst](SqlConnection& c) {
            SqlBulkInsert insert(c, QStringLiteral("INSERT INTO w"),
                                 QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            const QString v = QStringLiteral("v");
            for (int i = 0; i < count; ++i) {
                const QString key = QString::number(repeatFirst && i == count - 1 ? 0 : i);
                insert.add({key, v, v, v, v, v, v, v, v, v, v, v});
            }
            insert.finish();
        };
    };
    const auto count = [this] {
        return awaitTask(db->run([](SqlConnection& c) {
            auto select = c.prepare(QStringLiteral("SELECT count(*) FROM w"));
            select.step();
            return select.integer(0);
        }));
    };
    awaitTask(db->transaction(insertRows(100, false)));
    EXPECT_EQ(count(), 100);
    // Clears the 100 rows of the first run, so the count after the failure shows only what the
    // failing transaction left.
    awaitTask(db->run([](SqlConnection& c) { c.exec(QStringLiteral("DELETE FROM w")); }));
    // The error must reach the caller as DatabaseError, and the zero count shows that chunks
    // already written were rolled back too.
    EXPECT_THROW(awaitTask(db->transaction(insertRows(100, true))), DatabaseError);
    EXPECT_EQ(count(), 0);
}

} // namespace
