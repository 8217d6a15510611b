/*
 * Exercises the development backend's TokenRegistry: tokens issued with a lifetime, explicit
 * revocation, retiring with a grace period, and revoking a user's pending-verification tokens on
 * one device only.
 */
#include "TokenRegistry.h"

#include <gtest/gtest.h>

using namespace kelvarn::devbackend;

namespace {

TEST(TokenRegistryTest, TokensLiveForTheirLifetimeOnly) {
    // With a lifetime of zero, a token is already expired when find looks it up.
    TokenRegistry shortLived(std::chrono::seconds(0));
    const QString expired = shortLived.issue(1, QStringLiteral("dev"), false);
    EXPECT_FALSE(shortLived.find(expired));

    TokenRegistry longLived(std::chrono::hours(1));
    const QString live = longLived.issue(2, QStringLiteral("dev"), true);
    const auto session = longLived.find(live);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->uid, 2);
    EXPECT_TRUE(session->pendingVerification);
    longLived.revoke(live);
    EXPECT_FALSE(longLived.find(live));
}

TEST(TokenRegistryTest, RetiredTokensLastTheirGraceAndVerifiedLoginsEndPendingOnes) {
    TokenRegistry tokens(std::chrono::hours(1));
    const QString renewedNow = tokens.issue(1, QStringLiteral("dev"), false);
    const QString renewedWithGrace = tokens.issue(1, QStringLiteral("dev"), false);
    // A grace of zero ends a retired token at once, while a minute's grace keeps it findable.
    tokens.retire(renewedNow, std::chrono::seconds(0));
    tokens.retire(renewedWithGrace, std::chrono::minutes(1));
    EXPECT_FALSE(tokens.find(renewedNow));
    EXPECT_TRUE(tokens.find(renewedWithGrace));

    const QString pending = tokens.issue(2, QStringLiteral("dev"), true);
    const QString otherDevice = tokens.issue(2, QStringLiteral("laptop"), true);
    const QString verified = tokens.issue(2, QStringLiteral("dev"), false);
    // Only uid 2's pending tokens on device dev go; the pending one on laptop and the verified one
    // on dev both remain.
    tokens.revokePending(2, QStringLiteral("dev"));
    EXPECT_FALSE(tokens.find(pending));
    EXPECT_TRUE(tokens.find(otherDevice));
    EXPECT_TRUE(tokens.find(verified));
}

} // namespace
