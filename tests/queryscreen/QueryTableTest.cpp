// The paged table: loading, the bounded cache, short pages, sorting, filtering, selection,
// a failing database and the domain link.
#include "QueryScreenFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace kelvarn::screentest {

namespace {

using QueryTableTest = QueryScreenFixture;

QTableView* tableOf(QueryScreen& screen) {
    return screen.findChild<QTableView*>(u"queryTable"_qs);
}

void clickHeader(QueryScreen& screen, int section) {
    QHeaderView* header = tableOf(screen)->horizontalHeader();
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, header->height() / 2));
}

void chooseFilter(QueryScreen& screen, const QString& label) {
    auto* combo = screen.findChild<QComboBox*>(u"statusFilterCombo"_qs);
    combo->setCurrentIndex(combo->findText(label));
}

} // namespace

TEST_F(QueryTableTest, ScrollingEndToEndKeepsOnlyABoundedNumberOfPages) {
    ASSERT_TRUE(openWithNames(6000));
    QScrollBar* bar = tableOf(*screen)->verticalScrollBar();
    const int steps = 60;
    for (int step = 1; step <= steps; ++step) {
        bar->setValue(bar->maximum() * step / steps);
        const int shown = tableOf(*screen)->rowAt(tableOf(*screen)->viewport()->height() / 2);
        ASSERT_TRUE(waitForCached(shown)) << "row " << shown;
        EXPECT_LE(model()->cachedPageCount(), QueryTableModel::kMaxCachedPages);
    }
    EXPECT_EQ(shownText(5999, QueryTableModel::DomainColumn), u"n05999.com"_qs);
    // Pages passed on the way were dropped and come back when scrolled to again.
    const int passed = 2500;
    EXPECT_FALSE(model()->cachedRow(passed).has_value());
    tableOf(*screen)->scrollTo(model()->index(passed, 0), QAbstractItemView::PositionAtCenter);
    ASSERT_TRUE(waitForCached(passed));
    EXPECT_EQ(shownText(passed, QueryTableModel::DomainColumn), u"n02500.com"_qs);
}

TEST_F(QueryTableTest, AShortPageEndsTheTableWhereTheRowsEnd) {
    ASSERT_TRUE(openWithNames(450));
    // Rows vanish behind the screen's back; the count it holds is now too large.
    exec(u"DELETE FROM query_results WHERE domain >= 'n00350.com'"_qs);
    tableOf(*screen)->scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->total() == 350; }, kWaitMs));
    ASSERT_TRUE(waitForCached(349));
    EXPECT_EQ(shownText(349, QueryTableModel::DomainColumn), u"n00349.com"_qs);
}

TEST_F(QueryTableTest, SortingFlipsOnTheSameHeaderAndAChangeDuringALoadDropsTheStalePage) {
    addNumberedNames(300);
    exec(u"UPDATE query_results SET reg_status = CASE WHEN id % 3 = 0 THEN 1 ELSE 0 END"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(300));
    // The first page is asked for as the table paints; the sort changes before it arrives.
    clickHeader(*screen, QueryTableModel::DomainColumn);
    clickHeader(*screen, QueryTableModel::DomainColumn);
    ASSERT_TRUE(waitForRows());
    QTest::qWait(200);
    EXPECT_EQ(model()->sortColumn(), u"domain"_qs);
    EXPECT_FALSE(model()->sortAscending());
    EXPECT_EQ(shownText(0, QueryTableModel::DomainColumn), u"n00299.com"_qs);
    EXPECT_EQ(shownText(1, QueryTableModel::DomainColumn), u"n00298.com"_qs);

    clickHeader(*screen, QueryTableModel::StatusColumn);
    chooseFilter(*screen, u"未注册"_qs);
    ASSERT_TRUE(waitForCounters(100));
    ASSERT_TRUE(waitForRows());
    for (int row = 0; row < 100; row += 33)
        EXPECT_EQ(model()->index(row, 0).data(QueryTableModel::RegStatusRole).toInt(), 1);
}

TEST_F(QueryTableTest, SelectAllUnderAFilterSelectsEveryRowAndCountsOnlyThoseShown) {
    addNumberedNames(10);
    exec(u"UPDATE query_results SET selected = 0, reg_status = (id <= 4)"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(10));
    chooseFilter(*screen, u"未注册"_qs);
    ASSERT_TRUE(waitForCounters(4));
    ASSERT_TRUE(waitForRows());

    click(u"actionSelectAll"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->selectedCount() == 4; }, kWaitMs));
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM query_results WHERE selected = 1"_qs).value(0),
              u"10"_qs);
    EXPECT_EQ(child<QLabel>(u"selectedCount"_qs)->text(), u"已选 4 个域名"_qs);
    EXPECT_TRUE(child<QCheckBox>(u"actionSelectAll"_qs)->isChecked());
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt(), Qt::Checked);

    // One row cleared: the header shows the partial state, the bar's box reads unchecked.
    clickCell(0, QueryTableModel::SuffixColumn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->selectedCount() == 3; }, kWaitMs));
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt(),
              Qt::PartiallyChecked);
    EXPECT_FALSE(child<QCheckBox>(u"actionSelectAll"_qs)->isChecked());

    // From the partial state the header's box clears every row.
    clickHeader(*screen, QueryTableModel::SelectColumn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->selectedCount() == 0; }, kWaitMs));
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM query_results WHERE selected = 1"_qs).value(0),
              u"0"_qs);
    EXPECT_FALSE(model()->cachedRow(1)->selected);
}

// A status filter narrows the table, never the counters: they speak of the whole list as the
// run's own counts do, so successes can never outnumber the total beside them.
TEST_F(QueryTableTest, CountersUnderAStatusFilterCountTheWholeList) {
    addNumberedNames(6);
    exec(u"UPDATE query_results SET query_state = 'done', reg_status = 0 WHERE id <= 3"_qs);
    exec(u"UPDATE query_results SET query_state = 'failed', reg_status = 5 WHERE id > 4"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(6));
    struct Case {
        QString filter;
        qint64 rows;
    };
    for (const Case& c : {Case{u"查询失败"_qs, 2}, Case{u"已注册"_qs, 3}, Case{u"待查询"_qs, 1},
                          Case{u"全部状态"_qs, 6}}) {
        chooseFilter(*screen, c.filter);
        ASSERT_TRUE(waitForCounters(c.rows)) << c.filter.toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return child<QLabel>(u"totalCount"_qs)->text() == u"6"_qs; }, kWaitMs))
            << c.filter.toStdString() << ": "
            << child<QLabel>(u"totalCount"_qs)->text().toStdString();
        EXPECT_EQ(child<QLabel>(u"successCount"_qs)->text(), u"3"_qs);
        EXPECT_EQ(child<QLabel>(u"failedCount"_qs)->text(), u"2"_qs);
    }
}

TEST_F(QueryTableTest, ShiftClickAfterADescendingSortSelectsExactlyTheRowsShown) {
    addNumberedNames(40);
    exec(u"UPDATE query_results SET selected = 0, reg_status = (id % 2 = 0)"_qs);
    openScreen();
    ASSERT_TRUE(waitForCounters(40));
    chooseFilter(*screen, u"未注册"_qs);
    ASSERT_TRUE(waitForCounters(20));
    clickHeader(*screen, QueryTableModel::DomainColumn);
    clickHeader(*screen, QueryTableModel::DomainColumn);
    ASSERT_TRUE(waitForRows());
    QTest::qWait(100);
    QStringList expected;
    for (int row = 2; row <= 6; ++row)
        expected.prepend(shownText(row, QueryTableModel::DomainColumn));

    clickCell(2, QueryTableModel::SuffixColumn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->selectedCount() == 1; }, kWaitMs));
    clickCell(6, QueryTableModel::SuffixColumn, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->selectedCount() == 5; }, kWaitMs));
    EXPECT_EQ(column(u"SELECT domain FROM query_results WHERE selected = 1 ORDER BY domain"_qs),
              expected);
    for (int row = 2; row <= 6; ++row)
        EXPECT_TRUE(model()->cachedRow(row)->selected) << row;
    EXPECT_FALSE(model()->cachedRow(7)->selected);
}

TEST_F(QueryTableTest, ADatabaseErrorWhileLoadingShowsANoticeAndTheTableRecovers) {
    ASSERT_TRUE(openWithNames(600));
    exec(u"ALTER TABLE query_results RENAME TO query_results_away"_qs);
    tableOf(*screen)->scrollToBottom();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return noticeText().startsWith(u"加载失败: "_qs); }, kWaitMs));
    EXPECT_FALSE(model()->cachedRow(599).has_value());
    // Painting again does not ask the broken database once more for every repaint.
    tableOf(*screen)->viewport()->repaint();
    QTest::qWait(100);

    exec(u"ALTER TABLE query_results_away RENAME TO query_results"_qs);
    chooseFilter(*screen, u"待查询"_qs);
    ASSERT_TRUE(waitForCounters(600));
    ASSERT_TRUE(waitForRows());
    tableOf(*screen)->scrollToBottom();
    ASSERT_TRUE(waitForCached(599));
    EXPECT_EQ(shownText(599, QueryTableModel::DomainColumn), u"n00599.com"_qs);
}

TEST_F(QueryTableTest, ClickingTheDomainOpensItsWhoisPageAndDoesNotSelectTheRow) {
    add({u"example.com"_qs});
    openScreen();
    ASSERT_TRUE(waitForRows());
    QTableView* table = tableOf(*screen);
    const QRect cell = table->visualRect(model()->index(0, QueryTableModel::DomainColumn));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + 12, cell.center().y()));
    ASSERT_EQ(openedLinks.size(), 1);
    EXPECT_TRUE(openedLinks.first().endsWith(u"/example.com?f=qv"_qs))
        << openedLinks.first().toStdString();
    exec(u"UPDATE query_results SET selected = 0"_qs);
    awaitTask(screen->refreshCounters());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + 12, cell.center().y()));
    QTest::qWait(100);
    EXPECT_EQ(screen->selectedCount(), 0);
    EXPECT_EQ(openedLinks.size(), 2);
}

} // namespace kelvarn::screentest

namespace kelvarn::screentest {

// The run's last tick may come while the shown rows are still being reloaded for the tick before;
// that last reload must still happen, or the end of the run stays unshown.
TEST_F(QueryTableTest, AReloadAskedForDuringAReloadRunsAfterIt) {
    add({u"a.com"_qs, u"b.com"_qs});
    openScreen();
    ASSERT_TRUE(waitForCounters(2));
    ASSERT_TRUE(waitForRows());
    // The first reload reads the page before the change is written; the second is asked for
    // after it, while the first is under way.
    model()->reloadCachedPages();
    auto change = [](SqlConnection& c) {
        c.exec(u"UPDATE query_results SET status_text = '未注册', reg_status = 1"_qs);
    };
    database->run(std::move(change));
    model()->reloadCachedPages();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shownText(0, QueryTableModel::StatusColumn) == u"未注册"_qs; }, kWaitMs));
}

} // namespace kelvarn::screentest
