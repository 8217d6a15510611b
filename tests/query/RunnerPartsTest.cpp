#include "lookup/LookupResult.h"
#include "query/FailureSummary.h"
#include "query/QueryGroup.h"
#include "query/RegistryPacer.h"
#include "query/RegistryRefusal.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

LookupResult failure(int regStatus, const QString& error, const QString& raw = {},
                     const QString& statusText = {}) {
    LookupResult r;
    r.regStatus = regStatus;
    r.error = error;
    r.raw = raw;
    r.statusText = statusText;
    return r;
}

TEST(FailureSummaryTest, PicksTheMostTellingLine) {
    struct Case {
        LookupResult result;
        QString expected;
    };
    const QString longLine(70, QLatin1Char('x'));
    const Case cases[] = {
        {failure(5, QStringLiteral("WHOIS: Connection refused\nRDAP: Timeout")),
         QStringLiteral("WHOIS 失败，RDAP 也失败：Timeout")},
        {failure(9, QStringLiteral("WHOIS: anything")), QStringLiteral("被服务器限制")},
        {failure(5, QStringLiteral("被拒绝被限制\r\n\r\n  rdap: HTTP 503  ")),
         QStringLiteral("rdap: HTTP 503")},
        {failure(5, QStringLiteral("WHOIS: Connection refused")),
         QStringLiteral("WHOIS: Connection refused")},
        {failure(5, {}, QStringLiteral("\r\n  Server busy  \r\nmore")),
         QStringLiteral("Server busy")},
        {failure(7, {}, {}, QStringLiteral("不支持此后缀")), QStringLiteral("不支持此后缀")},
        {failure(5, {}), QStringLiteral("查询失败")},
        {failure(5, longLine), QString(60, QLatin1Char('x')) + QStringLiteral("...")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureSummary(c.result), c.expected) << c.result.error.toStdString();
}

QStringList keysOf(const QList<QueryGroup>& groups) {
    QStringList keys;
    for (const QueryGroup& group : groups)
        keys.append(group.key);
    return keys;
}

TEST(QueryGroupTest, ComNetAndCnShareGroupsAndOtherSuffixesFollowInOrder) {
    const QList<QueryGroup> groups = buildQueryGroups(
        {QStringLiteral("top"), QStringLiteral("sh.cn"), QStringLiteral("net"),
         QStringLiteral("cn"), QStringLiteral(""), QStringLiteral("com"), QStringLiteral("ai")});
    EXPECT_EQ(keysOf(groups), (QStringList{QStringLiteral("com_net"), QStringLiteral("cn"),
                                           QStringLiteral("suffix:"), QStringLiteral("suffix:ai"),
                                           QStringLiteral("suffix:top")}));
    EXPECT_EQ(groups[1].arguments, QStringList{QStringLiteral("%cn")});
    EXPECT_EQ(groups[2].label, QStringLiteral("unknown"));
    EXPECT_EQ(groups[4].whereClause, QStringLiteral("query_state='pending' AND suffix=?"));
    EXPECT_TRUE(buildQueryGroups({}).isEmpty());
}

TEST(RegistryRefusalTest, RateLimitsAndBanNoticesAreRefusalsOtherFailuresAreNot) {
    struct Case {
        LookupResult result;
        bool refusal;
    };
    const Case cases[] = {
        {failure(9, {}), true},
        {failure(5, {}, QStringLiteral("Access denied: Too many queries, try again later.")), true},
        {failure(5, QStringLiteral("WHOIS: quota EXCEEDED for 10.0.0.1")), true},
        {failure(5, QStringLiteral("WHOIS: Connection refused")), false},
        {failure(5, {}, QStringLiteral("Service busy")), false},
        // Only failures count: a registered name whose record mentions a limit is an answer.
        {failure(0, {}, QStringLiteral("Registrar abuse: rate limit applies")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRegistryRefusal(c.result), c.refusal)
            << c.result.raw.toStdString() << c.result.error.toStdString();
}

// With jitter 0.5 the pauses are exactly 1000, 1500 and then 2000 ms.
constexpr double kNoJitter = 0.5;

// One query of a pacer that ends at once.
void ask(RegistryPacer& pacer, qint64 at, bool refused) {
    pacer.queryStarted();
    pacer.queryEnded(at, at, refused, kNoJitter);
}

TEST(RegistryPacerTest, ARegistryThatNeverRefusesIsNeverSlowed) {
    RegistryPacer pacer(30, 0);
    for (qint64 at = 0; at < 20000; at += 7) {
        ASSERT_TRUE(pacer.mayAsk(at));
        ask(pacer, at, false);
    }
    EXPECT_EQ(pacer.bound(), 30);
    EXPECT_EQ(pacer.refusals(), 0);
    EXPECT_EQ(pacer.pauseLeft(20000), 0);
}

TEST(RegistryPacerTest, RefusalsHalveTheBoundOnceAndPauseWithGrowingProbes) {
    RegistryPacer pacer(8, 0);
    // Eight queries out at once, all refused: one halving, one pause.
    for (int i = 0; i < 8; ++i)
        pacer.queryStarted();
    for (int i = 0; i < 8; ++i)
        pacer.queryEnded(0, 10, true, kNoJitter);
    EXPECT_EQ(pacer.bound(), 4);
    EXPECT_EQ(pacer.refusals(), 8);
    EXPECT_EQ(pacer.pauseLeft(10), 1000);
    EXPECT_FALSE(pacer.mayAsk(1009));
    ASSERT_TRUE(pacer.mayAsk(1010));

    // While the registry refuses, one probe at a time, each refusal pausing longer.
    pacer.queryStarted();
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
    RegistryPacer pacer(8, 0);
    pacer.queryStarted(); // out before the refusal, answered after it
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
    RegistryPacer pacer(8, 0);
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

} // namespace
