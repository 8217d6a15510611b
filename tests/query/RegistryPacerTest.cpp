#include "query/RegistryPacer.h"
#include "fakes/WhoisBudget.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// With jitter 0.5 the pauses are exactly 1000, 1500 and then 2000 ms.
constexpr double kNoJitter = 0.5;

// One query of a pacer that ends at once.
void ask(RegistryPacer& pacer, qint64 at, bool refused) {
    pacer.queryStarted(at);
    pacer.queryEnded(at, at, refused, kNoJitter);
}

TEST(RegistryPacerTest, ARegistryThatNeverRefusesIsNeverSlowed) {
    RegistryPacer pacer(30, 0, 0);
    for (qint64 at = 0; at < 20000; at += 7) {
        ASSERT_TRUE(pacer.mayAsk(at));
        ask(pacer, at, false);
    }
    EXPECT_EQ(pacer.bound(), 30);
    EXPECT_EQ(pacer.refusals(), 0);
    EXPECT_EQ(pacer.pauseLeft(20000), 0);
}

TEST(RegistryPacerTest, RefusalsHalveTheBoundOnceAndPauseWithGrowingProbes) {
    RegistryPacer pacer(8, 0, 0);
    // Eight queries out at once, all refused: one halving, one pause.
    for (int i = 0; i < 8; ++i)
        pacer.queryStarted(0);
    for (int i = 0; i < 8; ++i)
        pacer.queryEnded(0, 10, true, kNoJitter);
    EXPECT_EQ(pacer.bound(), 4);
    EXPECT_EQ(pacer.refusals(), 8);
    EXPECT_EQ(pacer.pauseLeft(10), 1000);
    EXPECT_FALSE(pacer.mayAsk(1009));
    ASSERT_TRUE(pacer.mayAsk(1010));

    // While the registry refuses, one probe at a time, each refusal pausing longer.
    pacer.queryStarted(1010);
    EXPECT_FALSE(pacer.mayAsk(1011));
    pacer.queryEnded(1010, 1020, true, kNoJitter);
    EXPECT_EQ(pacer.pauseLeft(1020), 1500);
    for (const qint64 pause : {2000, 2000}) {
        const qint64 at = 1020 + pacer.pauseLeft(1020);
        ask(pacer, at, true);
        EXPECT_EQ(pacer.pauseLeft(at), pause);
    }
    EXPECT_EQ(pacer.bound(), 4);
}

TEST(RegistryPacerTest, TheBoundClimbsBackAfterAnswersSlowerNearWhereRefusalsBegan) {
    RegistryPacer pacer(8, 0, 0);
    pacer.queryStarted(50); // out before the refusal, answered after it
    ask(pacer, 100, true);
    pacer.queryEnded(50, 500, false, kNoJitter);
    EXPECT_FALSE(pacer.mayAsk(500)) << "an answer sent before the refusal ended the pause";

    ask(pacer, 1100, false); // the first probe is answered
    EXPECT_TRUE(pacer.mayAsk(1100));
    EXPECT_EQ(pacer.bound(), 4);

    // One more per second of answers up to 6 (three quarters of 8), then one per four seconds
    // up to 7, just below where the refusals began, then one per sixteen seconds, never past
    // the ceiling.
    struct Step {
        qint64 at;
        int bound;
    };
    const Step steps[] = {{2000, 4}, {2100, 5},  {3100, 6},  {4100, 6},  {7000, 6},
                          {7100, 7}, {11100, 7}, {23000, 7}, {23100, 8}, {60000, 8}};
    for (const Step& step : steps) {
        ask(pacer, step.at, false);
        EXPECT_EQ(pacer.bound(), step.bound) << step.at;
    }

    // A fresh refusal halves again.
    ask(pacer, 61000, true);
    EXPECT_EQ(pacer.bound(), 4);
    EXPECT_EQ(pacer.refusals(), 2);
}

TEST(RegistryPacerTest, RowsTakeTurnsWithinTheBoundOnlyOnceTheRegistryHasRefused) {
    RegistryPacer pacer(8, 0, 0);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(pacer.mayTakeTurn(0)) << i;
        pacer.takeTurn();
    }
    ask(pacer, 0, true); // bound 8 halved to 4, paused until 1000
    for (int i = 0; i < 11; ++i)
        pacer.releaseTurn();
    EXPECT_FALSE(pacer.mayTakeTurn(999)) << "a turn during the pause";
    EXPECT_TRUE(pacer.mayTakeTurn(1000));
    pacer.takeTurn();
    pacer.takeTurn();
    EXPECT_TRUE(pacer.mayTakeTurn(1000));
    pacer.takeTurn();
    EXPECT_FALSE(pacer.mayTakeTurn(1000)) << "a fifth turn under a bound of 4";
}
// A client that asks a registry behind a budget at most once a millisecond whenever the pacer
// lets it, on a line where a query takes no time: the case where a bound on rows in flight does
// not bound the rate.
struct PacedClient {
    PacedClient(int ceiling, fakes::WhoisBudget budget)
        : pacer(ceiling, 0, 0)
        , registry(budget) {}

    void runUntil(qint64 end) {
        for (; now < end; ++now) {
            if (!pacer.mayAsk(now))
                continue;
            const auto verdict = registry.admitAt(now);
            ask(pacer, now, verdict != fakes::BudgetMeter::Verdict::Answer);
            starts.append(now);
            overLimit += verdict == fakes::BudgetMeter::Verdict::OverLimit ? 1 : 0;
        }
    }
    // The most queries started within one second from `from` on.
    int busiestSecondFrom(qint64 from) const {
        int busiest = 0;
        for (qsizetype first = 0, last = 0; last < starts.size(); ++last) {
            while (starts.at(first) <= starts.at(last) - 1000 || starts.at(first) < from)
                ++first;
            busiest = std::max(busiest, static_cast<int>(last - first + 1));
        }
        return busiest;
    }
    qsizetype startsBetween(qint64 from, qint64 to) const {
        return std::count_if(starts.cbegin(), starts.cend(),
                             [=](qint64 t) { return t >= from && t < to; });
    }

    RegistryPacer pacer;
    fakes::BudgetMeter registry;
    qint64 now = 0;
    QList<qint64> starts;
    int overLimit = 0;
};

TEST(RegistryPaceTest, AfterTheFirstBanQueriesStartALittleUnderWhatTheRegistryAnswered) {
    // 50 queries a second, then a ban of 10 s.
    PacedClient client(30, {50, 10000});
    client.runUntil(40000);

    EXPECT_EQ(client.overLimit, 1);
    EXPECT_DOUBLE_EQ(client.pacer.pace(), 45.0);
    // Probes found the end of the ban within one longest pause.
    const qint64 banEnds = 50 + 10000;
    EXPECT_GT(client.startsBetween(banEnds, banEnds + RegistryPacer::kLongestPauseMs + 1000), 0);
    EXPECT_LE(client.busiestSecondFrom(banEnds), 46);
    EXPECT_GE(client.startsBetween(20000, 40000), 20 * 44);
}

TEST(RegistryPaceTest, ARegistryThatRefusesThePaceAgainIsAskedSlowerUntilItStopsRefusing) {
    PacedClient client(30, {20, 1000});
    client.runUntil(10000);
    ASSERT_EQ(client.overLimit, 1);
    ASSERT_DOUBLE_EQ(client.pacer.pace(), 18.0);

    // The registry now allows only 10 a second: a refusal halves the pace and lowers the ceiling
    // of its climb below the pace that was refused, so the refusals die out.
    client.registry = fakes::BudgetMeter({10, 1000});
    client.overLimit = 0;
    client.runUntil(130000);
    EXPECT_LE(client.overLimit, 2);
    EXPECT_LE(client.busiestSecondFrom(70000), 10);
    EXPECT_GE(client.startsBetween(70000, 130000), 60 * 8) << "paced far below the budget";
    const int overLimitBefore = client.overLimit;
    client.runUntil(250000);
    EXPECT_EQ(client.overLimit, overLimitBefore) << "the climb drew another ban";
}

TEST(RegistryPaceTest, AnswersOfQueriesOutAtTheRefusalCountTowardsWhatWasTolerated) {
    RegistryPacer pacer(30, 0, 0);
    for (qint64 at = 0; at < 10; ++at)
        ask(pacer, at, false);
    for (qint64 at = 10; at < 15; ++at)
        pacer.queryStarted(at);
    ask(pacer, 15, true);
    for (qint64 at = 10; at < 15; ++at)
        pacer.queryEnded(at, 16, false, kNoJitter);
    ask(pacer, 1100, false); // the probe is answered
    EXPECT_DOUBLE_EQ(pacer.pace(), 0.9 * 15);
}

TEST(RegistryPaceTest, TheBoundIsNeverLeftBelowTheRowsThePaceKeepsBusy) {
    struct Case {
        int delayMs;
        int boundAfter;
    };
    // 45 a second at a delay of 500 ms keeps 23 rows busy, 29 with room for late timers; with
    // no delay the halved bound stays.
    for (const Case c : {Case{500, 29}, Case{0, 15}}) {
        RegistryPacer pacer(30, c.delayMs, 0);
        for (qint64 at = 0; at < 50; ++at)
            ask(pacer, at, false);
        ask(pacer, 50, true);
        EXPECT_EQ(pacer.bound(), 15) << "during the pause";
        ask(pacer, 1100, false);
        EXPECT_EQ(pacer.bound(), c.boundAfter) << c.delayMs;
    }
}

} // namespace
