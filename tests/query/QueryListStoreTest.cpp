/*
 * Exercises QueryListStore against a real workspace database opened by the fixture. It covers
 * adding and generating names, preparing and claiming a run, writing and reading results, paging,
 * range selection, sort-column checks and deletion. A row's query_state moves between new,
 * pending, running, done and failed. Tests set that state and reg_status directly, through finish,
 * to stand for an earlier run. They then call the store and read the state back with stateOf. A
 * row not yet queried has reg_status -1 and the pending status text.
 */
#include "QueryListFixture.h"

#include "fakes/ClosedLoopbackPort.h"
#include "lookup/LookupResult.h"
#include "query/QuerySortColumn.h"

using namespace kelvarn;

namespace {

class QueryListStoreTest : public querytest::QueryListFixture {
protected:
    // Keeps the order the store returned, so the tests compare order as well as content.
    QStringList domainsOf(const QList<QueryRow>& rows) {
        QStringList domains;
        for (const QueryRow& row : rows)
            domains.append(row.domain);
        return domains;
    }
    // Marks rows as finished by an earlier run: {domain, state, reg_status}.
    void finish(const QString& domain, const char* state, int regStatus) {
        // Both columns change in one call, so a row never has a state without its status code.
        setColumns(domain, {{QStringLiteral("query_state"), QString::fromUtf8(state)},
                            {QStringLiteral("reg_status"), regStatus}});
    }
};

TEST_F(QueryListStoreTest, AddNormalisesSkipsDotlessNamesAndKeepsTheFirstRow) {
    add({QStringLiteral("HTTP://ABC.com/x"), QStringLiteral("abc.com"), QStringLiteral("ab"),
         QStringLiteral("  ")});

    const QList<QueryRow> rows = awaitTask(store->page(0));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].domain, QStringLiteral("abc.com"));
    EXPECT_EQ(rows[0].suffix, QStringLiteral("com"));
    EXPECT_TRUE(rows[0].selected);
    EXPECT_EQ(rows[0].statusText, QStringLiteral("待查询"));
    EXPECT_EQ(rows[0].regStatus, -1);
    EXPECT_EQ(stateOf(QStringLiteral("abc.com")), QStringLiteral("new"));
}

TEST_F(QueryListStoreTest, FillCombinesPrefixesWithNormalisedSuffixesAndReplacesTheList) {
    add({QStringLiteral("old.com")});
    exec(QStringLiteral("INSERT INTO generated_prefixes (prefix) VALUES ('abc'), ('ab-c-'), "
                        "('x.top'), ('bad_.top')"));

    // The suffixes are trimmed, lower-cased and stripped of a leading dot. Empty ones and "." are
    // dropped, and the repeated "com" counts once.
    const qint64 total = awaitTask(
        store->fillQueryList({QStringLiteral(" COM "), QStringLiteral(".cn"), QStringLiteral("."),
                              QStringLiteral(""), QStringLiteral("com")}));

    // A prefix with a dot is a name of its own; combined with a suffix it has two labels before
    // the suffix, which a generated name may not have.
    EXPECT_EQ(domainsOf(awaitTask(store->page(0))),
              (QStringList{QStringLiteral("abc.com"), QStringLiteral("abc.cn"),
                           QStringLiteral("x.top")}));
    // "ab-c-" and "bad_.top" yield no row. "old.com" is gone too, because filling replaces the
    // list rather than adding to it.
    EXPECT_EQ(total, 3);
}

TEST_F(QueryListStoreTest, PrepareRunAfterAFinishedRunRequeuesOnlyFailedAndRateLimitedRows) {
    add({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com"),
         QStringLiteral("d.com")});
    finish(QStringLiteral("a.com"), "done", 0);
    finish(QStringLiteral("b.com"), "done", 1);
    finish(QStringLiteral("c.com"), "failed", 5);
    finish(QStringLiteral("d.com"), "failed", 9);

    // With no row left running, the earlier run counts as finished. Both failed rows go back to
    // pending, the done rows stay, and the count returned is 2.
    EXPECT_EQ(awaitTask(store->prepareRun(QueryScope::All)), 2);
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("done"));
    EXPECT_EQ(stateOf(QStringLiteral("b.com")), QStringLiteral("done"));
    EXPECT_EQ(stateOf(QStringLiteral("c.com")), QStringLiteral("pending"));
    EXPECT_EQ(stateOf(QStringLiteral("d.com")), QStringLiteral("pending"));
    const auto requeued = awaitTask(store->rowById(idOf(QStringLiteral("d.com"))));
    ASSERT_TRUE(requeued);
    EXPECT_EQ(requeued->regStatus, -1);
    EXPECT_EQ(requeued->statusText, QStringLiteral("待查询"));
}

TEST_F(QueryListStoreTest, PrepareRunAfterAnInterruptedRunResumesWithoutRetryingFailures) {
    add({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    finish(QStringLiteral("a.com"), "running", -1);
    finish(QStringLiteral("b.com"), "failed", 5);

    // A running row marks an interrupted run. That row and the new row become pending, while the
    // failed row stays failed until a later full run.
    EXPECT_EQ(awaitTask(store->prepareRun(QueryScope::All)), 2);
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("pending"));
    EXPECT_EQ(stateOf(QStringLiteral("b.com")), QStringLiteral("failed"));
    EXPECT_EQ(stateOf(QStringLiteral("c.com")), QStringLiteral("pending"));
}

TEST_F(QueryListStoreTest, PrepareRunOfTheSelectedRowsLeavesTheOthersUntouched) {
    add({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    finish(QStringLiteral("c.com"), "failed", 9);
    // Passing false deselects b.com and c.com, leaving only a.com selected.
    awaitTask(
        store->selectRows({idOf(QStringLiteral("b.com")), idOf(QStringLiteral("c.com"))}, false));

    EXPECT_EQ(awaitTask(store->prepareRun(QueryScope::OnlySelected)), 1);
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("pending"));
    EXPECT_EQ(stateOf(QStringLiteral("b.com")), QStringLiteral("new"));
    EXPECT_EQ(stateOf(QStringLiteral("c.com")), QStringLiteral("failed"));
}

TEST_F(QueryListStoreTest, ClaimTakesTheLowestIdsAndStopResetReturnsSelectedRunningRows) {
    add({QStringLiteral("a.com"), QStringLiteral("b.top"), QStringLiteral("c.com"),
         QStringLiteral("d.com")});
    awaitTask(store->prepareRun(QueryScope::All));

    const QList<ClaimedRow> claimed = awaitTask(store->claim(
        QStringLiteral("query_state='pending' AND suffix=?"), {QStringLiteral("com")}, 2));
    ASSERT_EQ(claimed.size(), 2);
    EXPECT_EQ(claimed[0].domain, QStringLiteral("a.com"));
    EXPECT_EQ(claimed[1].domain, QStringLiteral("c.com"));
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("running"));
    EXPECT_EQ(stateOf(QStringLiteral("d.com")), QStringLiteral("pending"));
    EXPECT_EQ(awaitTask(store->rowById(claimed[0].id))->statusText, QStringLiteral("查询中"));

    awaitTask(store->selectRows({claimed[1].id}, false));
    // stopReset returns only selected running rows to pending. c.com was deselected, so it stays
    // running.
    awaitTask(store->stopReset());
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("pending"));
    EXPECT_EQ(stateOf(QStringLiteral("c.com")), QStringLiteral("running"));
}

TEST_F(QueryListStoreTest, WrittenResultsSetStateAndCapTheReply) {
    add({QStringLiteral("a.com"), QStringLiteral("b.com")});
    LookupResult registered;
    registered.suffix = QStringLiteral("com");
    registered.success = true;
    registered.regStatus = 0;
    registered.statusText = QStringLiteral("已注册");
    registered.registrar = QStringLiteral("Example Registrar");
    // A 4001-character reply is stored as 4000 characters.
    registered.raw = QString(4001, QLatin1Char('x'));
    LookupResult failed;
    failed.suffix = QStringLiteral("com");
    failed.statusText = QStringLiteral("查询失败");
    failed.error = QStringLiteral("WHOIS: Connection refused");

    awaitTask(store->writeResults(
        {{idOf(QStringLiteral("a.com")), registered}, {idOf(QStringLiteral("b.com")), failed}}));

    const auto a = awaitTask(store->rowById(idOf(QStringLiteral("a.com"))));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->raw.size(), 4000);
    EXPECT_EQ(a->registrar, QStringLiteral("Example Registrar"));
    EXPECT_EQ(a->regStatus, 0);
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("done"));
    EXPECT_EQ(stateOf(QStringLiteral("b.com")), QStringLiteral("failed"));
    EXPECT_EQ(awaitTask(store->rowById(idOf(QStringLiteral("b.com"))))->error,
              QStringLiteral("WHOIS: Connection refused"));

    // Statistics count rows by outcome: one done and one failed out of two.
    const QueryStatistics statistics = awaitTask(store->statistics());
    EXPECT_EQ(statistics.total, 2);
    EXPECT_EQ(statistics.success, 1);
    EXPECT_EQ(statistics.failed, 1);
}

// The single-row re-query in deletion-time mode fails the row, as a run does, when the backend
// cannot be reached: the row is retried later instead of reading "未找到".
TEST_F(QueryListStoreTest, DeletionTimeRequeryWithTheBackendDownFailsTheRow) {
    add({QStringLiteral("a.com")});
    // The variable is unset straight after the call, so later tests in the process reach no closed
    // port.
    qputenv("KELVARN_API_BASE",
            "http://127.0.0.1:" + QByteArray::number(fakes::closedLoopbackPort()));
    const auto row =
        awaitTask(store->requeryRow(idOf(QStringLiteral("a.com")), QueryMode::DeleteTime));
    qunsetenv("KELVARN_API_BASE");

    ASSERT_TRUE(row);
    EXPECT_EQ(row->statusText, QStringLiteral("查询失败"));
    EXPECT_EQ(row->deleteTime, QStringLiteral("查询失败"));
    EXPECT_EQ(row->regStatus, 5);
    EXPECT_TRUE(row->error.contains(QStringLiteral("Connection refused")))
        << row->error.toStdString();
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("failed"));
}

TEST_F(QueryListStoreTest, ReadRowsTurnNullIntoDefaultsAndNormaliseDates) {
    add({QStringLiteral("a.com")});
    // A NULL status and registrar test the read defaults. The ISO date with seconds and zone tests
    // date normalising.
    setColumns(QStringLiteral("a.com"),
               {{QStringLiteral("reg_status"), QVariant()},
                {QStringLiteral("created_date"), QStringLiteral("2020-05-01T10:20:30Z")},
                {QStringLiteral("registrar"), QVariant()}});

    const auto row = awaitTask(store->rowById(idOf(QStringLiteral("a.com"))));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->regStatus, -1);
    EXPECT_EQ(row->createdDate, QStringLiteral("2020-05-01 10:20"));
    EXPECT_TRUE(row->registrar.isEmpty());
    // An id with no row gives an empty optional rather than a default row.
    EXPECT_FALSE(awaitTask(store->rowById(12345)).has_value());
}

TEST_F(QueryListStoreTest, PagesAndRangesFollowTheSortColumnAndStatusFilter) {
    add({QStringLiteral("c.com"), QStringLiteral("a.com"), QStringLiteral("d.com"),
         QStringLiteral("b.com")});
    for (const char* name : {"c.com", "a.com", "d.com"})
        finish(QString::fromUtf8(name), "done", 1);
    awaitTask(store->selectAll(false));

    // Descending by domain, the status-1 rows are d.com, c.com, a.com. The expected c.com, a.com
    // is that list from position 1 on, and b.com is excluded by the filter.
    EXPECT_EQ(domainsOf(awaitTask(store->page(1, QStringLiteral("domain"), true, 1))),
              (QStringList{QStringLiteral("c.com"), QStringLiteral("a.com")}));
    EXPECT_EQ(awaitTask(store->count(1)), 3);

    // Positions 1 and 2 of the list as the screen shows it: ascending domain, status 1.
    awaitTask(store->selectRange(1, 2, QStringLiteral("domain"), false, 1));
    EXPECT_EQ(domainsOf(awaitTask(store->selectedRows())),
              (QStringList{QStringLiteral("c.com"), QStringLiteral("d.com")}));
    EXPECT_EQ(awaitTask(store->countSelected()), 2);
    EXPECT_EQ(awaitTask(store->count(std::nullopt, false)), 2);
}

// The screen passes the row where a range selection started and the one where it ended, in
// either order.
TEST_F(QueryListStoreTest, RangesMarkTheRowsBetweenTheirEndsWhicheverComesFirst) {
    add({QStringLiteral("e.com"), QStringLiteral("c.com"), QStringLiteral("a.com"),
         QStringLiteral("d.com"), QStringLiteral("b.com")});
    struct Case {
        qint64 first;
        qint64 last;
        QStringList marked; // ascending domain, as the screen shows them
    };
    const Case cases[] = {
        {1, 3, {QStringLiteral("b.com"), QStringLiteral("c.com"), QStringLiteral("d.com")}},
        {3, 1, {QStringLiteral("b.com"), QStringLiteral("c.com"), QStringLiteral("d.com")}},
        {2, 2, {QStringLiteral("c.com")}},
        {4, 3, {QStringLiteral("d.com"), QStringLiteral("e.com")}},
        {4,
         0,
         {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com"),
          QStringLiteral("d.com"), QStringLiteral("e.com")}},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing selected, so rows marked by an earlier case cannot leak
        // into this one.
        awaitTask(store->selectAll(false));
        awaitTask(store->selectRange(c.first, c.last, QStringLiteral("domain"), false));
        QStringList marked = domainsOf(awaitTask(store->selectedRows()));
        // Sorting makes the check independent of the order selectedRows returns.
        marked.sort();
        EXPECT_EQ(marked, c.marked) << c.first << ".." << c.last;
    }
}

TEST_F(QueryListStoreTest, ASortColumnOutsideTheTableIsRefusedBeforeAnySql) {
    add({QStringLiteral("a.com")});
    for (const char* column :
         {"domain; DROP TABLE query_results", "id DESC, (SELECT 1)", "unknown", "DOMAIN"}) {
        const QString text = QString::fromUtf8(column);
        EXPECT_THROW(awaitTask(store->page(0, text)), InvalidSortColumn) << column;
        EXPECT_THROW(awaitTask(store->selectRange(0, 0, text, false)), InvalidSortColumn) << column;
    }
    // The table is untouched after the refused calls, and a real column such as reg_status still
    // sorts.
    EXPECT_EQ(awaitTask(store->count()), 1);
    EXPECT_EQ(awaitTask(store->page(0, QStringLiteral("reg_status"), true)).size(), 1);
}

TEST_F(QueryListStoreTest, DeletesBySelectionStatusAndIds) {
    add({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com"),
         QStringLiteral("d.com")});
    finish(QStringLiteral("a.com"), "done", 1);
    awaitTask(store->selectRows({idOf(QStringLiteral("d.com"))}, false));

    // Only a.com is both selected and has status 1. d.com was deselected, and b.com and c.com are
    // still new.
    EXPECT_EQ(awaitTask(store->deleteSelected(1)), 1);
    // An empty id list deletes nothing.
    awaitTask(store->deleteIds({}));
    awaitTask(store->deleteIds({idOf(QStringLiteral("b.com"))}));
    EXPECT_EQ(domainsOf(awaitTask(store->page(0))),
              (QStringList{QStringLiteral("c.com"), QStringLiteral("d.com")}));
    // Without a status filter every selected row goes, which is only c.com, since d.com is still
    // deselected.
    EXPECT_EQ(awaitTask(store->deleteSelected()), 1);
    awaitTask(store->deleteAll());
    EXPECT_EQ(awaitTask(store->count()), 0);
}

} // namespace
