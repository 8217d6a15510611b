// The order in which the query screen reads its pages: the ids of a page come from an index in
// the shown order (an offset deep into a million rows must not walk the rows' replies), rows
// that tie on the sort column still fall into one fixed order, and a range selection marks
// exactly the rows a page read lists at those positions.
#include "QueryListFixture.h"

#include "query/QuerySortColumn.h"

#include <algorithm>

using namespace kelvarn;

namespace {

class QueryPageOrderTest : public querytest::QueryListFixture {
protected:
    QList<qint64> idsInOrder(const QString& column, bool descending, std::optional<int> status) {
        QList<qint64> ids;
        for (qint64 offset = 0;; offset += QueryListStore::kPageSize) {
            const QList<QueryRow> rows = awaitTask(store->page(offset, column, descending, status));
            for (const QueryRow& row : rows)
                ids.append(row.id);
            if (rows.size() < QueryListStore::kPageSize)
                return ids;
        }
    }
    QList<qint64> selectedIds() {
        QList<qint64> ids;
        for (const QueryRow& row : awaitTask(store->selectedRows()))
            ids.append(row.id);
        return ids;
    }
    QStringList planOf(const QString& sql) {
        return awaitTask(database->run([sql](SqlConnection& c) {
            SqlStatement plan = c.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            QStringList steps;
            while (plan.step())
                steps.append(plan.text(3));
            return steps;
        }));
    }
};

TEST_F(QueryPageOrderTest, TiedRowsFallIntoOneOrderThatPagesAndRangesShare) {
    QStringList names;
    for (int i = 0; i < 450; ++i)
        names.append(QStringLiteral("n%1.com").arg(i, 3, 10, QLatin1Char('0')));
    add(names);
    // Three registrars and two statuses over 450 rows: every sort value is shared by many rows,
    // across page boundaries.
    exec(QStringLiteral("UPDATE query_results SET registrar = 'R' || (id % 3), "
                        "reg_status = id % 2, selected = 0"));
    struct Case {
        const char* column;
        bool descending;
        std::optional<int> status;
        qint64 rows;
    };
    const Case cases[] = {
        {"registrar", false, std::nullopt, 450},
        {"registrar", true, std::nullopt, 450},
        {"registrar", true, 1, 225},
        {"reg_status", false, std::nullopt, 450},
        {"reg_status", true, 0, 225},
        {"", false, 1, 225},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromUtf8(c.column);
        SCOPED_TRACE(std::string(c.column) + (c.descending ? " desc" : " asc") +
                     (c.status ? " status " + std::to_string(*c.status) : ""));
        const QList<qint64> shown = idsInOrder(column, c.descending, c.status);
        QList<qint64> distinct = shown;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        ASSERT_EQ(distinct.size(), c.rows) << "a row shows twice or not at all";

        awaitTask(store->selectAll(false));
        awaitTask(store->selectRange(260, 150, column, c.descending, c.status));
        QList<qint64> expected = shown.mid(150, std::min<qsizetype>(111, shown.size() - 150));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(selectedIds(), expected);
    }
}

// A file made by an older build has none of the order indexes; opening it makes those of the id
// order and the status filter, the first read in a column's order makes that column's, and then
// every order the screen offers picks its ids from an index, without sorting.
TEST_F(QueryPageOrderTest, AnOlderFileGainsTheOrderIndexesAndEveryShownOrderUsesThem) {
    add({QStringLiteral("a.com")});
    exec(QStringLiteral("DROP INDEX idx_query_results_reg_status"));
    exec(QStringLiteral("DROP INDEX idx_query_results_order_id"));
    store.reset();
    database.reset();
    awaitTask(workspace.close());
    awaitTask(workspace.open());
    database = workspace.database();
    store.emplace(database);

    for (const char* column :
         {"", "domain", "suffix", "reg_status", "created_date", "expiry_date", "delete_time",
          "registrar", "registrant", "email", "domain_status", "name_servers"}) {
        EXPECT_EQ(awaitTask(store->page(0, QString::fromUtf8(column))).size(), 1) << column;
        for (const bool byStatus : {false, true}) {
            for (const bool descending : {false, true}) {
                const QString sql =
                    queryPageIdsSelect(QString::fromUtf8(column), descending, byStatus);
                const QString plan = planOf(sql).join(QStringLiteral(" | "));
                EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX")) &&
                            !plan.contains(QStringLiteral("TEMP B-TREE")))
                    << sql.toStdString() << "\n  " << plan.toStdString();
            }
        }
    }
    EXPECT_EQ(awaitTask(store->page(0, QStringLiteral("registrar"), false, -1)).size(), 1);
}

} // namespace
