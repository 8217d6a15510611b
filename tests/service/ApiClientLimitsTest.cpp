// Backend calls end: a reply that trickles past the deadline or grows past the size cap becomes a
// transport failure instead of a call that never returns or fills memory.
#include "OverrunServer.h"
#include "support/AwaitTask.h"

#include "service/ApiClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace kelvarn;
using namespace std::chrono_literals;

namespace {

class ApiClientLimitsTest : public testing::Test {
protected:
    void SetUp() override { qputenv("KELVARN_API_BASE", server.baseUrl().toUtf8()); }
    void TearDown() override { qunsetenv("KELVARN_API_BASE"); }

    OverrunServer server;
};

TEST_F(ApiClientLimitsTest, RepliesThatOverrunTheirLimitsFail) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<ApiEnvelope>()> call;
    };
    // The slow reply keeps bytes coming every 100 ms for 4 seconds: an inactivity time-out never
    // fires, the overall deadline does.
    const std::vector<Case> cases = {
        {"GET past its deadline",
         [] {
             return ApiClient::getQuery(QStringLiteral("/slow"), {}, 300ms);
         }},
        {"GET larger than the cap",
         [] {
             return ApiClient::getQuery(QStringLiteral("/huge"), {});
         }},
        {"POST larger than the cap",
         [] {
             return ApiClient::postForm(QStringLiteral("/huge"), {});
         }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(awaitTask(c.call()), ApiTransportError) << c.name;
}

} // namespace
