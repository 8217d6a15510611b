/*
 * Table-driven checks of three helpers the runner relies on: the one-line summary of a failed
 * lookup, the grouping of suffixes into query groups with their SQL filters, and the test for
 * whether a failure is a registry refusal.
 */
#include "lookup/LookupResult.h"
#include "query/FailureSummary.h"
#include "query/QueryGroup.h"
#include "query/RegistryRefusal.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Builds a LookupResult with only the fields these helpers read. raw and statusText default to
// empty.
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
    // The expected lines show error text taking precedence over raw, raw used only when error is
    // empty (its first non-blank line, trimmed), and statusText used after both. A fixed fallback
    // is used when all are empty, and status 9 gives its own message whatever the error. A
    // 70-character line is cut to 60 characters plus "...".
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
    // com_net and cn come first. The rest follow sorted, with a "suffix:" prefix, so the empty
    // suffix becomes "suffix:" and sorts before ai and top.
    EXPECT_EQ(keysOf(groups), (QStringList{QStringLiteral("com_net"), QStringLiteral("cn"),
                                           QStringLiteral("suffix:"), QStringLiteral("suffix:ai"),
                                           QStringLiteral("suffix:top")}));
    // A LIKE pattern, so one cn group covers both "cn" and "sh.cn".
    EXPECT_EQ(groups[1].arguments, QStringList{QStringLiteral("%cn")});
    EXPECT_EQ(groups[2].label, QStringLiteral("unknown"));
    // Other groups bind their suffix through the placeholder and select only pending rows.
    EXPECT_EQ(groups[4].whereClause, QStringLiteral("query_state='pending' AND suffix=?"));
    EXPECT_TRUE(buildQueryGroups({}).isEmpty());
}

TEST(RegistryRefusalTest, RateLimitsAndBanNoticesAreRefusalsOtherFailuresAreNot) {
    struct Case {
        LookupResult result;
        bool refusal;
    };
    // Status 9 alone counts as a refusal. Text about too many queries or an exceeded quota counts
    // whether it is in raw or in error, and the uppercase "EXCEEDED" still counts. A refused
    // connection and a busy notice do not.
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

} // namespace
