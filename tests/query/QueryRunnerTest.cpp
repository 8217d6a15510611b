/*
 * Drives the query runner that RunnerFixture sets up against a fake whois server, and checks how
 * it schedules lookups. This covers per-group bounds on lookups in flight, retries and delays,
 * stopping and restarting, and failing writes. It also covers the completion notice, deletion-time
 * batching and the clamping of settings. Each test fills the list with add, scripts the server's
 * replies and sets limits with configure(concurrency, delayMs, mode, retries). It then starts a
 * run and waits for it to end. The assertions read the records the fixture keeps (progress, peaks
 * per group, row texts, finished calls, notices) and the row states in the store.
 */
#include "RunnerFixture.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTest>
#include <gmock/gmock.h>

using namespace kelvarn;

namespace {

using fakes::WhoisScript;

class QueryRunnerTest : public querytest::RunnerFixture {
protected:
    // Builds name0.<suffix> to name<count-1>.<suffix>; for example, names("com", 2) gives
    // name0.com and name1.com.
    QStringList names(const char* suffix, int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("name%1.").arg(i) + QString::fromUtf8(suffix));
        return list;
    }
    void failWith(const QByteArray& domain, const QByteArray& reply) {
        // The reply has no creation date and is sent at once; the tests below expect each such
        // answer to count as a failed attempt.
        whois.setScriptForDomain(domain, {WhoisScript::Behaviour::Reply, reply, 0});
    }
    bool runEnds() {
        return QTest::qWaitFor([this] { return !runner->isRunning(); }, kWaitMs);
    }
    bool runSettles() {
        // Waits until the runner is settled as well as stopped; the tests use this where a run
        // ends by stop or by a failure instead of by finishing its list.
        return QTest::qWaitFor([this] { return !runner->isRunning() && runner->isSettled(); },
                               kWaitMs);
    }
    // Six .com names at concurrency 2 with the completion notice on, stopped while the first
    // two are being looked up.
    void stopWithTwoLookupsInFlight() {
        add(names("com", 6));
        // Replies take 300 ms, so both lookups are still out when stop is called.
        whois.setDefaultScript(registeredAfter(300));
        settings.insert(QStringLiteral("user_uid"), QStringLiteral("10001"));
        // Turns the completion notice on for uid 10001, so the tests can check that a stopped run
        // sends none.
        settings.insert(QStringLiteral("wx_notice_open_10001"), QStringLiteral("1"));
        runner->configure(2, 0, QueryMode::Whois, 1);
        startRun();
        ASSERT_TRUE(QTest::qWaitFor([this] { return runner->stats().inFlight == 2; }, kWaitMs));
        runner->stop();
    }
    static WhoisScript registeredAfter(int delayMs) {
        return {WhoisScript::Behaviour::Reply, "Domain Name: X\r\nCreation Date: 2020-05-01\r\n",
                delayMs};
    }
};

TEST_F(QueryRunnerTest, EachSuffixGroupKeepsItsOwnBoundOfLookupsInFlight) {
    // 42 names fall into 3 groups: com 12 with net 8, cn 10 with com.cn 10, and top 2 alone. At
    // concurrency 5 per group the total peaks above 5 and at most 15.
    add(names("com", 12) + names("net", 8) + names("cn", 10) + names("com.cn", 10) +
        names("top", 2));
    whois.setDefaultScript(
        {WhoisScript::Behaviour::Reply, "Domain Name: X\r\nCreation Date: 2020-05-01\r\n", 40});
    runner->configure(5, 0, QueryMode::Whois, 1);

    startRun();
    EXPECT_EQ(lastProgress.groups, 3); // com_net, cn, suffix:top
    ASSERT_TRUE(runEnds());

    // com and net share one bound, cn and com.cn another; top runs out after two names while
    // the other groups go on.
    EXPECT_EQ(peakByGroup.value(QStringLiteral("com/net")), 5);
    EXPECT_EQ(peakByGroup.value(QStringLiteral("*cn")), 5);
    EXPECT_EQ(peakByGroup.value(QStringLiteral("top")), 2);
    EXPECT_GT(peakTotal, 5);
    EXPECT_LE(peakTotal, 15);
    EXPECT_EQ(whois.receivedQueries().size(), 42);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(lastProgress.success, 42);
    EXPECT_EQ(lastProgress.inFlight, 0);
    EXPECT_EQ(awaitTask(store->statistics()).success, 42);
}

TEST_F(QueryRunnerTest, AGroupIsToppedUpOnlyToItsBoundWhileASlowNameHoldsASlot) {
    // The fast names finish while name0.com is still out, so every top-up must count it.
    add(names("com", 12));
    whois.setDefaultScript(registeredAfter(20));
    // name0.com answers after 1.5 s while the others take 20 ms, so every later top-up happens
    // with it still out.
    whois.setScriptForDomain("name0.com", registeredAfter(1500));
    runner->configure(5, 0, QueryMode::Whois, 1);

    startRun();
    ASSERT_TRUE(runEnds());

    EXPECT_EQ(peakByGroup.value(QStringLiteral("com/net")), 5);
    EXPECT_EQ(whois.receivedQueries().size(), 12);
    EXPECT_EQ(lastProgress.success, 12);
}

TEST_F(QueryRunnerTest, FailedAttemptsAreRetriedWithTheirReasonInTheRowText) {
    add({QStringLiteral("flaky.com")});
    failWith("flaky.com", "Service busy, try later\r\nsecond line\r\n");
    // Two retries give 3 queries: the first attempt plus two retries. Each retry's text carries
    // only the first line of the failing reply.
    runner->configure(5, 0, QueryMode::Whois, 2);

    startRun();
    ASSERT_TRUE(runEnds());

    const qint64 id = idOf(QStringLiteral("flaky.com"));
    EXPECT_EQ(rowTexts.value(id), (QStringList{QStringLiteral("正在查询"),
                                               QStringLiteral("重试 1/2，Service busy, try later"),
                                               QStringLiteral("重试 1/2，正在查询"),
                                               QStringLiteral("重试 2/2，Service busy, try later"),
                                               QStringLiteral("重试 2/2，正在查询")}));
    EXPECT_EQ(whois.receivedQueries().size(), 3);
    EXPECT_EQ(rowsDone, QList<qint64>{id});
    EXPECT_EQ(stateOf(QStringLiteral("flaky.com")), QStringLiteral("failed"));
    EXPECT_EQ(lastProgress.failed, 1);
}

TEST_F(QueryRunnerTest, TheDelayComesBeforeTheFirstAttemptAndAfterEachFailure) {
    add({QStringLiteral("slow.com")});
    failWith("slow.com", "Service busy\r\n");
    // A 500 ms delay comes before the first query, which is checked with 50 ms of slack at 450 ms.
    // With one retry and a second delay, the run ends after about 950 ms.
    runner->configure(5, 500, QueryMode::Whois, 1);

    QElapsedTimer clock;
    clock.start();
    startRun();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !whois.receivedQueries().isEmpty(); }, kWaitMs));
    EXPECT_GE(clock.elapsed(), 450);
    ASSERT_TRUE(runEnds());
    EXPECT_GE(clock.elapsed(), 950);

    EXPECT_TRUE(rowTexts.value(idOf(QStringLiteral("slow.com")))
                    .contains(QStringLiteral("重试 1/1，等待 500ms，Service busy")));
    EXPECT_EQ(whois.receivedQueries().size(), 2);
}

TEST_F(QueryRunnerTest, StopLetsLookupsInFlightFinishAndClaimsNothingMore) {
    ASSERT_NO_FATAL_FAILURE(stopWithTwoLookupsInFlight());
    ASSERT_TRUE(QTest::qWaitFor([this] { return runner->stats().inFlight == 0; }, kWaitMs));
    awaitTask(store->stopReset());

    EXPECT_EQ(whois.receivedQueries().size(), 2);
    EXPECT_EQ(stateOf(QStringLiteral("name0.com")), QStringLiteral("done"));
    EXPECT_EQ(stateOf(QStringLiteral("name1.com")), QStringLiteral("done"));
    // name2.com onward were never claimed, since stop came while only the first two were out.
    EXPECT_EQ(stateOf(QStringLiteral("name2.com")), QStringLiteral("pending"));
    EXPECT_EQ(finishedCalls, 0);
    // A stopped run neither reports finished nor sends the notice, although the setting is on.
    EXPECT_EQ(noticesSent, 0);

    // The next start takes up the rest.
    startRun();
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(whois.receivedQueries().size(), 6);
}

TEST_F(QueryRunnerTest, AStartRightAfterStopLetsTheStoppedLookupsEndFirst) {
    ASSERT_NO_FATAL_FAILURE(stopWithTwoLookupsInFlight());
    startRun();
    ASSERT_TRUE(runEnds());
    ASSERT_TRUE(QTest::qWaitFor([this] { return noticesSent == 1; }, kWaitMs));

    // Each name asked once; the two stopped lookups neither ended the new run nor pushed its
    // counts or its group past their bounds.
    const QList<QByteArray> queries = whois.receivedQueries();
    EXPECT_EQ(queries.size(), 6);
    // Six distinct names among six queries: the restart did not ask again for the two names the
    // stopped lookups had taken.
    EXPECT_EQ(QSet<QByteArray>(queries.cbegin(), queries.cend()).size(), 6);
    EXPECT_EQ(peakByGroup.value(QStringLiteral("com/net")), 2);
    EXPECT_EQ(lowestInFlight, 0);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(lastProgress.success, 6);
    EXPECT_EQ(awaitTask(store->statistics()).success, 6);
}

TEST_F(QueryRunnerTest, AStopWhileTheStartWaitsForTheStoppedLookupsCancelsTheStart) {
    ASSERT_NO_FATAL_FAILURE(stopWithTwoLookupsInFlight());
    // The start is only awaited after stop, so the stop arrives while the start is still waiting
    // for the two stopped lookups to end.
    QCoro::Task<void> restart = runner->start(QueryScope::All);
    runner->stop();
    awaitTask(std::move(restart));
    ASSERT_TRUE(runSettles());

    EXPECT_FALSE(runner->isRunning());
    EXPECT_EQ(whois.receivedQueries().size(), 2);
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_EQ(noticesSent, 0);
}

TEST_F(QueryRunnerTest, AStartThatCannotReadTheListLeavesTheRunnerIdle) {
    add(names("com", 2));
    // The suffix groups cannot be read, while preparing the run and counting still work.
    exec(QStringLiteral("ALTER TABLE query_results RENAME COLUMN suffix TO hidden_suffix"));
    EXPECT_ANY_THROW(startRun());
    EXPECT_FALSE(runner->isRunning());

    exec(QStringLiteral("ALTER TABLE query_results RENAME COLUMN hidden_suffix TO suffix"));
    startRun();
    ASSERT_TRUE(runEnds());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(lastProgress.success, 2);
}

TEST_F(QueryRunnerTest, ARunWhoseResultCannotBeWrittenStopsAndKeepsWhatWasCommitted) {
    add({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com"),
         QStringLiteral("d.com")});
    // c.com's result write aborts. At concurrency 1 with no retries, a and b are done, c stays
    // running and d is never claimed.
    exec(QStringLiteral("CREATE TRIGGER refuse_c BEFORE UPDATE OF query_state ON query_results "
                        "WHEN NEW.domain='c.com' AND NEW.query_state IN ('done','failed') "
                        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    runner->configure(1, 0, QueryMode::Whois, 0);

    startRun();
    ASSERT_TRUE(runSettles());
    EXPECT_THAT(runner->failure().toStdString(), testing::HasSubstr("disk I/O error"));
    EXPECT_EQ(failures, QStringList{runner->failure()});
    EXPECT_EQ(finishedCalls, 0);
    EXPECT_EQ(runner->stats().inFlight, 0);
    EXPECT_EQ(stateOf(QStringLiteral("a.com")), QStringLiteral("done"));
    EXPECT_EQ(stateOf(QStringLiteral("b.com")), QStringLiteral("done"));
    EXPECT_EQ(stateOf(QStringLiteral("c.com")), QStringLiteral("running"));
    EXPECT_EQ(stateOf(QStringLiteral("d.com")), QStringLiteral("pending"));

    // Once the list can be written again, the next run takes up the rest.
    exec(QStringLiteral("DROP TRIGGER refuse_c"));
    startRun();
    ASSERT_TRUE(runEnds());
    EXPECT_TRUE(runner->failure().isEmpty());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(awaitTask(store->statistics()).success, 4);
}

TEST_F(QueryRunnerTest, StartingWithNothingPendingFinishesAtOnce) {
    add({QStringLiteral("a.com")});
    // prepareRun followed by writing a registered result marks a.com as already done, so the start
    // finds nothing pending and finishes with 0 groups and no queries.
    awaitTask(store->prepareRun(QueryScope::All));
    LookupResult registered;
    registered.success = true;
    registered.regStatus = 0;
    awaitTask(store->writeResults({{idOf(QStringLiteral("a.com")), registered}}));

    startRun();
    EXPECT_FALSE(runner->isRunning());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(lastProgress.groups, 0);
    EXPECT_TRUE(whois.receivedQueries().isEmpty());
}

TEST_F(QueryRunnerTest, TheCompletionNoticeFollowsOnlyARunThatEndsByItselfWithTheSettingOn) {
    struct Case {
        const char* noticeSetting;
        int expectedNotices;
    };
    // Only the setting "1" sends a notice; "0" and an empty value send none.
    for (const Case& c : {Case{"1", 1}, Case{"0", 0}, Case{"", 0}}) {
        awaitTask(store->deleteAll());
        add({QStringLiteral("a.com"), QStringLiteral("b.cn")});
        settings.insert(QStringLiteral("user_uid"), QStringLiteral("10001"));
        settings.insert(QStringLiteral("wx_notice_open_10001"), QString::fromUtf8(c.noticeSetting));
        noticesSent = 0;
        startRun();
        ASSERT_TRUE(runEnds());
        ASSERT_TRUE(QTest::qWaitFor([&] { return noticesSent >= c.expectedNotices; }, kWaitMs));
        // The extra 50 ms lets a late notice show up for the cases that expect none.
        QTest::qWait(50);
        EXPECT_EQ(noticesSent, c.expectedNotices) << c.noticeSetting;
    }
}

TEST_F(QueryRunnerTest, DeletionTimesGoInBatchesOf200WithAtMostFiveInFlight) {
    QStringList list;
    // 1150 names in deletion-time mode go out as five batches of 200 and one of 150, which is 6
    // groups; the sizes are sorted because batches may arrive in any order.
    for (int i = 0; i < 1150; ++i)
        list.append(QStringLiteral("drop%1.com").arg(i));
    add(list);
    QList<qsizetype> batchSizes;
    int inFlight = 0;
    int peak = 0;
    services.lookupDeletionTimes =
        [&](QStringList domains) -> QCoro::Task<QHash<QString, LookupResult>> {
        batchSizes.append(domains.size());
        peak = std::max(peak, ++inFlight);
        // Each request stays open until five are open (or the last batch has come), so the
        // bound shows however slow the machine is.
        QElapsedTimer open;
        open.start();
        while (inFlight < 5 && batchSizes.size() < 6 && open.elapsed() < 3000)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        --inFlight;
        QHash<QString, LookupResult> answers;
        for (const QString& domain : domains) {
            if (domain == u"drop7.com")
                continue; // not answered: counts as failed
            LookupResult r;
            r.success = true;
            r.regStatus = 0;
            r.statusText = QStringLiteral("已获取");
            r.deleteTime = QStringLiteral("2025-03-07");
            answers.insert(domain, r);
        }
        co_return answers;
    };
    makeRunner();
    runner->configure(5, 0, QueryMode::DeleteTime, 0);

    startRun();
    EXPECT_EQ(lastProgress.groups, 6);
    ASSERT_TRUE(runEnds());

    std::sort(batchSizes.begin(), batchSizes.end());
    // 5 × 200 + 150 = 1150, so every name was sent exactly once.
    EXPECT_EQ(batchSizes, (QList<qsizetype>{150, 200, 200, 200, 200, 200}));
    EXPECT_EQ(peak, 5);
    EXPECT_EQ(lastProgress.success, 1149);
    // drop7.com is left out of its batch's answers and is the single failure; the other 1149
    // succeed.
    EXPECT_EQ(lastProgress.failed, 1);
    EXPECT_EQ(stateOf(QStringLiteral("drop7.com")), QStringLiteral("failed"));
    const auto row = awaitTask(store->rowById(idOf(QStringLiteral("drop8.com"))));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->deleteTime, QStringLiteral("2025-03-07"));
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(QueryRunnerTest, ConfigureClampsEveryValue) {
    // The two calls show the limits: concurrency is held to 1–100, delay to 0–2000 ms and retries
    // to 0–30.
    runner->configure(0, 5000, QueryMode::Whois, 50);
    EXPECT_EQ(runner->concurrency(), 1);
    EXPECT_EQ(runner->delayMs(), 2000);
    EXPECT_EQ(runner->retries(), 30);
    runner->configure(500, -3, QueryMode::DeleteTime, -1);
    EXPECT_EQ(runner->concurrency(), 100);
    EXPECT_EQ(runner->delayMs(), 0);
    EXPECT_EQ(runner->retries(), 0);
}

} // namespace
