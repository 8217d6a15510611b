#include "LookupFixture.h"

#include "fakes/ClosedLoopbackPort.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvarn;

namespace {

using RdapConcurrencyTest = LookupFixture;

} // namespace

// A sweep of one suffix keeps many lookups in flight; when its WHOIS server refuses, all of them
// fall back to the same RDAP service at once. Five times as many names as one HTTP client opens
// connections to a host, each answered after 2 of the 5 seconds a request may take: only a
// request that had to wait its turn while its limit ran could time out.
TEST_F(RdapConcurrencyTest, EveryFallbackIsServedAtOnce) {
    route({QStringLiteral("net")}, QStringLiteral("127.0.0.1:%1").arg(fakes::closedLoopbackPort()),
          rdap.baseUrl());
    rdap.setAnswer({200, R"({"objectClassName":"domain"})", 2000});
    constexpr int Names = 30;
    std::vector<QCoro::Task<LookupResult>> lookups;
    for (int i = 0; i < Names; ++i)
        lookups.push_back(lookupDomain(QStringLiteral("name%1.net").arg(i)));

    QStringList notRegistered;
    for (auto& task : lookups) {
        const LookupResult r = awaitTask(std::move(task));
        if (r.regStatus != RegStatus::Registered)
            notRegistered.append(r.error);
    }
    EXPECT_EQ(notRegistered.size(), 0) << notRegistered.join(u'|').toStdString();
    EXPECT_EQ(rdap.requests().size(), Names);
}
