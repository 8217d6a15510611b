// Runs from the screen against the loopback WHOIS fake: live row texts, stop, delete all and
// closing the page while lookups are in flight.
#include "QueryScreenFixture.h"

#include "query/QueryServices.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

namespace kelvarn::screentest {

namespace {

class QueryRunTest : public QueryScreenFixture {
protected:
    // Answers slowly enough that a run is still going when the test acts on it.
    void answerSlowly() {
        whois.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kRegisteredReply, 400});
    }
    bool waitForRowText() {
        return QTest::qWaitFor(
            [this] {
                for (int row = 0; row < std::min<qint64>(model()->total(), 20); ++row) {
                    if (model()
                            ->index(row, QueryTableModel::FirstOptionalColumn)
                            .data(QueryTableModel::ProgressRole)
                            .toBool())
                        return true;
                }
                return false;
            },
            kWaitMs);
    }
    // A run of count names under way, its first row texts shown.
    bool startSlowRun(int count) {
        addNumberedNames(count);
        answerSlowly();
        openScreen();
        if (!waitForCounters(count))
            return false;
        click(u"startStopButton"_qs);
        return waitForRowText();
    }
    QString buttonText() const {
        return screen->findChild<QAbstractButton*>(u"startStopButton"_qs)->text();
    }
};

} // namespace

TEST_F(QueryRunTest, ARunShowsRowTextsThenItsResultsAndCounters) {
    addNumberedNames(20);
    add({u"free.net"_qs});
    whois.setScriptForDomain("free.net",
                             {fakes::WhoisScript::Behaviour::Reply, kUnregisteredReply, 0});
    whois.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kRegisteredReply, 150});
    openScreen();
    ASSERT_TRUE(waitForCounters(21));
    ASSERT_TRUE(waitForRows());
    click(u"startStopButton"_qs);
    ASSERT_TRUE(waitForRowText());
    EXPECT_EQ(buttonText(), u"停止查询"_qs);

    ASSERT_TRUE(waitForRunnerIdle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->successCount() == 21; }, kWaitMs));
    EXPECT_EQ(buttonText(), u"开始查询"_qs);
    // The counters are redrawn a moment after the counts change.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return child<QLabel>(u"successCount"_qs)->text() == u"21"_qs; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownText(0, QueryTableModel::StatusColumn) == u"已注册"_qs; }, kWaitMs));
    EXPECT_EQ(shownText(0, QueryTableModel::FirstOptionalColumn), u"2020-05-01 10:20"_qs)
        << shownText(0, QueryTableModel::FirstOptionalColumn).toStdString();
    // The last results show even when the run ends while the shown rows are being reloaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shownText(20, QueryTableModel::StatusColumn) == u"未注册"_qs; }, kWaitMs))
        << shownText(20, QueryTableModel::StatusColumn).toStdString();
    EXPECT_FALSE(model()
                     ->index(0, QueryTableModel::FirstOptionalColumn)
                     .data(QueryTableModel::ProgressRole)
                     .toBool());
}

TEST_F(QueryRunTest, RefreshesDuringARunReadOnlyThePagesInView) {
    addNumberedNames(3000);
    answerSlowly();
    openScreen();
    ASSERT_TRUE(waitForCounters(3000));
    auto* table = screen->findChild<QTableView*>(u"queryTable"_qs);
    // While nothing runs, a page scrolled past stays cached.
    table->scrollTo(model()->index(2500, 0), QAbstractItemView::PositionAtCenter);
    ASSERT_TRUE(waitForCached(2500));
    table->scrollToTop();
    ASSERT_TRUE(waitForCached(0));
    ASSERT_TRUE(model()->cachedRow(2500).has_value());

    click(u"startStopButton"_qs);
    ASSERT_TRUE(waitForRowText());
    // The run's paced refresh forgets it and keeps the rows in view.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model()->cachedRow(2500).has_value(); }, kWaitMs));
    EXPECT_TRUE(model()->cachedRow(0).has_value());
    // Scrolled to again, it is read again.
    table->scrollTo(model()->index(2500, 0), QAbstractItemView::PositionAtCenter);
    EXPECT_TRUE(waitForCached(2500));
}

TEST_F(QueryRunTest, StopTurnsTheButtonBackAndSelectedRowsUnderLookupBackToPending) {
    addNumberedNames(200);
    answerSlowly();
    openScreen();
    ASSERT_TRUE(waitForCounters(200));
    ASSERT_TRUE(waitForRows());
    // New names come in selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->selectedCount() == 200; }, kWaitMs));
    child<QRadioButton>(u"scopeSelected"_qs)->click();
    click(u"startStopButton"_qs);
    ASSERT_TRUE(waitForRowText());

    click(u"startStopButton"_qs);
    EXPECT_EQ(buttonText(), u"开始查询"_qs);
    EXPECT_FALSE(runner->isRunning());
    ASSERT_TRUE(waitForRunnerIdle());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownText(199, QueryTableModel::StatusColumn) == u"待查询"_qs; }, kWaitMs));
    EXPECT_TRUE(
        column(u"SELECT domain FROM query_results WHERE query_state = 'running'"_qs).isEmpty());
    EXPECT_FALSE(model()
                     ->index(0, QueryTableModel::FirstOptionalColumn)
                     .data(QueryTableModel::ProgressRole)
                     .toBool());
}

TEST_F(QueryRunTest, DeleteAllDuringARunStopsItAndEmptiesTheTable) {
    ASSERT_TRUE(startSlowRun(300));

    click(u"deleteAllButton"_qs);
    auto* title = dialog(u"deleteConfirmDialog"_qs)->findChild<QLabel*>(u"deleteConfirmTitle"_qs);
    EXPECT_EQ(title->text(), u"确定删除全部域名？"_qs);
    answer(u"deleteConfirmDialog"_qs, u"deleteConfirmDelete"_qs);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return child<QLabel>(u"queryEmpty"_qs)->isVisible(); }, kWaitMs));
    EXPECT_FALSE(runner->isRunning());
    EXPECT_EQ(buttonText(), u"开始查询"_qs);
    ASSERT_TRUE(waitForRunnerIdle());
    QTest::qWait(200);
    EXPECT_EQ(model()->total(), 0);
    EXPECT_EQ(child<QLabel>(u"totalCount"_qs)->text(), u"0"_qs);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM query_results"_qs).value(0), u"0"_qs);
}

TEST_F(QueryRunTest, ClosingThePageDuringARunStopsTheRunnerAndLeavesNoRowRunning) {
    ASSERT_TRUE(startSlowRun(300));

    closeScreen();
    EXPECT_FALSE(runner->isRunning());
    ASSERT_TRUE(waitForRunnerIdle());
    EXPECT_TRUE(
        column(u"SELECT domain FROM query_results WHERE query_state = 'running'"_qs).isEmpty());
    // A new page over the same runner shows what the run left.
    openScreen();
    ASSERT_TRUE(waitForCounters(300));
    EXPECT_EQ(child<QAbstractButton>(u"startStopButton"_qs)->text(), u"开始查询"_qs);
}

// The shell tells the page it leaves at once but deletes it only later, after the next page was
// built over the same runner; that page's own run must report to it.
TEST_F(QueryRunTest, LeavingThePageHandsTheRunnerToAQueryScreenOfTheOtherMode) {
    QueryServices services =
        standardQueryServices([](QString) -> QCoro::Task<QString> { co_return {}; });
    services.lookupDeletionTimes =
        [](QStringList domains) -> QCoro::Task<QHash<QString, LookupResult>> {
        QHash<QString, LookupResult> answers;
        for (const QString& domain : domains) {
            LookupResult answer;
            answer.success = true;
            answer.regStatus = 0;
            answer.statusText = u"已获取"_qs;
            answer.deleteTime = u"2025-03-07"_qs;
            answers.insert(domain, answer);
        }
        co_return answers;
    };
    runner = std::make_unique<QueryRunner>(*store, services);
    ASSERT_TRUE(startSlowRun(30));

    std::unique_ptr<QueryScreen> left = std::move(screen);
    left->leave();
    EXPECT_FALSE(runner->isRunning());
    openScreen(u"deleteTime"_qs);
    left.reset();
    ASSERT_TRUE(waitForCounters(30));

    click(u"startStopButton"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->successCount() == 30; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttonText() == u"开始查询"_qs; }, kWaitMs));
    // The counters are redrawn a moment after the counts change.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return child<QLabel>(u"successCount"_qs)->text() == u"30"_qs; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownText(29, QueryTableModel::FirstOptionalColumn) == u"2025-03-07"_qs; },
        kWaitMs))
        << shownText(29, QueryTableModel::FirstOptionalColumn).toStdString();
}

} // namespace kelvarn::screentest
