#include "TokenRegistry.h"

#include <gtest/gtest.h>

using namespace kelvarn::devbackend;

namespace {

TEST(TokenRegistryTest, TokensLiveForTheirLifetimeOnly) {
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

} // namespace
