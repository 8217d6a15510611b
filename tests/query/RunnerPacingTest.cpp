// Pacing of a run against registries that limit how fast one address may ask.
#include "RunnerFixture.h"

#include "lookup/LookupTables.h"

#include <QTest>

using namespace kelvarn;

namespace {

using fakes::WhoisScript;

class RunnerPacingTest : public querytest::RunnerFixture {
protected:
    static constexpr int kRunWaitMs = 60000;
    static QStringList names(const char* suffix, int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("name%1.").arg(i) + QString::fromUtf8(suffix));
        return list;
    }
    // Points the suffixes at a server of their own.
    static void serve(const QStringList& suffixes, const fakes::FakeWhoisServer& server) {
        LookupTables tables = *LookupTables::current();
        for (const QString& suffix : suffixes)
            tables.whoisServers.insert(suffix, server.address());
        LookupTables::install(std::move(tables));
    }
    bool runEnds() {
        return QTest::qWaitFor([this] { return !runner->isRunning(); }, kRunWaitMs);
    }
    // Every name of the list answered in the end, though the server refused some queries.
    void expectAllAnsweredDespiteRefusals(qint64 names, const fakes::FakeWhoisServer& server) {
        const QueryStatistics statistics = awaitTask(store->statistics());
        EXPECT_EQ(statistics.success, names);
        EXPECT_EQ(statistics.failed, 0);
        EXPECT_GT(server.refusedQueries(), 0);
    }
    const QByteArray kRegistered = "Domain Name: X\r\nCreation Date: 2020-05-01\r\n";
};

TEST_F(RunnerPacingTest, ABanningRegistryIsWaitedOutWhileAnotherGoesOnAtFullConcurrency) {
    // com and net answer from one limited server: 20 queries a second, then a ban of a second.
    fakes::FakeWhoisServer limited;
    ASSERT_TRUE(limited.listen());
    limited.setDefaultScript({WhoisScript::Behaviour::Reply, kRegistered, 100});
    limited.setBudget({20, 1000});
    serve({QStringLiteral("com"), QStringLiteral("net")}, limited);
    whois.setDefaultScript({WhoisScript::Behaviour::Reply, kRegistered, 100});
    add(names("com", 30) + names("net", 20) + names("top", 30));
    runner->configure(6, 0, QueryMode::Whois, 10);

    startRun();
    ASSERT_TRUE(runEnds());

    expectAllAnsweredDespiteRefusals(80, limited);
    EXPECT_EQ(finishedCalls, 1);

    // com/net shared one pacer whose bound fell; top never lost a slot.
    const QString comNet = QStringLiteral("com/net");
    const QString top = QStringLiteral("top");
    EXPECT_LT(lowestBound.value(comNet), 6);
    EXPECT_GT(refusalsSeen.value(comNet), 0);
    EXPECT_EQ(lowestBound.value(top), 6);
    EXPECT_EQ(refusalsSeen.value(top), 0);
    EXPECT_EQ(peakByGroup.value(top), 6);
    EXPECT_EQ(whois.refusedQueries(), 0);
}

TEST_F(RunnerPacingTest, ARefusedRetryWaitsForThePauseInsteadOfBurningItsRetries) {
    // Two names at once against a server that answers one query a second and then bans for
    // 1.5 s; with retries 3 and no delay, retries made at once would all be refused.
    fakes::FakeWhoisServer limited;
    ASSERT_TRUE(limited.listen());
    limited.setDefaultScript({WhoisScript::Behaviour::Reply, kRegistered, 0});
    limited.setBudget({1, 1500});
    serve({QStringLiteral("com")}, limited);
    add({QStringLiteral("first.com"), QStringLiteral("second.com")});
    runner->configure(2, 0, QueryMode::Whois, 3);

    startRun();
    ASSERT_TRUE(runEnds());

    expectAllAnsweredDespiteRefusals(2, limited);
    EXPECT_LE(limited.refusedQueries(), 5);
}

// After the first ban, queries to a registry that has refused start at a pace it tolerates, so
// it never bans again; on loopback, where a query takes no time, a bound on rows in flight alone
// would still ask hundreds of times a second.
struct PacedCase {
    const char* name;
    QList<std::pair<const char*, int>> namesBySuffix; // all served by the one limited server
    int concurrency;
    int delayMs;
    int retries;
    int budgetPerSecond;
};

class RunnerPacedStartsTest : public RunnerPacingTest,
                              public ::testing::WithParamInterface<PacedCase> {};

TEST_P(RunnerPacedStartsTest, AfterTheFirstBanQueriesStartWithinTheBudget) {
    const PacedCase& c = GetParam();
    fakes::FakeWhoisServer limited;
    ASSERT_TRUE(limited.listen());
    limited.setDefaultScript({WhoisScript::Behaviour::Reply, kRegistered, 0});
    limited.setBudget({c.budgetPerSecond, 1000});
    QStringList suffixes;
    QStringList list;
    qint64 total = 0;
    for (const auto& [suffix, count] : c.namesBySuffix) {
        suffixes.append(QString::fromUtf8(suffix));
        list += names(suffix, count);
        total += count;
    }
    serve(suffixes, limited);
    add(list);
    runner->configure(c.concurrency, c.delayMs, QueryMode::Whois, c.retries);

    startRun();
    ASSERT_TRUE(runEnds());

    expectAllAnsweredDespiteRefusals(total, limited);
    // The first ban cannot be helped: the budget is unknown until it is exceeded.
    EXPECT_LE(limited.overLimitQueries(), 2) << "bans after the first one";
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, RunnerPacedStartsTest,
    ::testing::Values(PacedCase{"one_group_no_delay", {{"com", 80}}, 10, 0, 15, 20},
                      // Two groups of one server share its pace: each at the full pace would be
                      // twice too fast.
                      PacedCase{"two_groups_one_server", {{"cn", 40}, {"top", 40}}, 10, 0, 15, 20},
                      // The runner's defaults: one retry must be enough, as the ban is waited out.
                      PacedCase{"defaults", {{"com", 16}}, 5, 500, 1, 8}),
    [](const ::testing::TestParamInfo<PacedCase>& info) { return std::string(info.param.name); });

} // namespace
