/*
 * Runs lookupDomain end to end against fake WHOIS and RDAP servers supplied by LookupFixture. Each
 * suffix is routed to a WHOIS address, an RDAP base URL, or neither. The tests cover names refused
 * before any network use, WHOIS answers that stand alone, fallback to RDAP, RDAP status and body
 * handling, and a registrar referral that fills fields the registry left empty. The last test runs
 * 200 lookups at once against a server on its own thread, then reinstalls the built-in tables.
 */
#include "LookupFixture.h"
#include "ReplyFiles.h"

#include "fakes/ClosedLoopbackPort.h"
#include "fakes/FakeServerThread.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvarn;
using kelvarn::fakes::FakeWhoisServer;
using kelvarn::fakes::RdapAnswer;
using kelvarn::fakes::WhoisScript;

namespace {

// Registration and expiration events give the two dates. NS1.ABC.COM is listed twice so that a
// test can show duplicates are dropped while case is kept. The registrar name comes from the fn
// entry of its vCard.
const QByteArray RegisteredJson = R"({"objectClassName":"domain","ldhName":"ABC.COM",
  "events":[{"eventAction":"registration","eventDate":"2015-03-01T00:00:00Z"},
            {"eventAction":"expiration","eventDate":"2030-03-01T00:00:00Z"}],
  "nameservers":[{"ldhName":"NS1.ABC.COM"},{"ldhName":"NS1.ABC.COM"},{"ldhName":"ns2.abc.com"}],
  "entities":[{"roles":["registrar"],"vcardArray":["vcard",[["version",{},"text","4.0"],
              ["fn",{},"text","Example Registrar, LLC"]]]}]})";

using LookupDomainTest = LookupFixture;

} // namespace

// A name without a dot is Malformed and unsuccessful, with an error text; an unknown suffix
// reports that suffix and no error.
TEST_F(LookupDomainTest, NamesThatNeedNoNetwork) {
    const LookupResult malformed = lookup(QStringLiteral("nodot"));
    EXPECT_EQ(malformed.regStatus, RegStatus::Malformed);
    EXPECT_EQ(malformed.statusText, QStringLiteral("格式错误"));
    EXPECT_EQ(malformed.error, QStringLiteral("域名格式无效"));
    EXPECT_FALSE(malformed.success);

    const LookupResult unsupported = lookup(QStringLiteral("abc.zzz"));
    EXPECT_EQ(unsupported.regStatus, RegStatus::UnsupportedSuffix);
    EXPECT_EQ(unsupported.statusText, QStringLiteral("不支持此后缀"));
    EXPECT_EQ(unsupported.suffix, QStringLiteral("zzz"));
    EXPECT_TRUE(unsupported.error.isEmpty());
}

TEST_F(LookupDomainTest, WhoisAnswerStands) {
    // With no RDAP base for cn, the WHOIS answer is the only source.
    route({QStringLiteral("cn")}, registry.address(), QString());
    registry.setDefaultScript(reply(replyBytes("cn-registered.txt")));
    // The input is normalized before querying, so the registry receives only "kelvarn.cn" followed
    // by CR LF.
    const LookupResult r = lookup(QStringLiteral(" HTTP://KELVARN.CN/path "));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.regStatus, RegStatus::Registered);
    EXPECT_EQ(r.registrant, QStringLiteral("北京凯尔科技有限公司"));
    EXPECT_EQ(r.raw, replyText("cn-registered.txt"));
    EXPECT_EQ(registry.receivedQueries(), QList<QByteArray>{"kelvarn.cn\r\n"});
    EXPECT_TRUE(rdap.requests().isEmpty());

    // A busy reply gives Failed and no success, and with no RDAP to try no error text is recorded.
    registry.setDefaultScript(reply("%% server busy\r\n"));
    const LookupResult failed = lookup(QStringLiteral("kelvarn.cn"));
    EXPECT_FALSE(failed.success) << "classified 5 without RDAP base";
    EXPECT_EQ(failed.regStatus, RegStatus::Failed);
    EXPECT_TRUE(failed.error.isEmpty());
}

// A closed local port makes the WHOIS connection refused; RDAP then fills the result, while the
// refusal is kept in error.
TEST_F(LookupDomainTest, RefusedWhoisFallsBackToRdap) {
    route({QStringLiteral("com")}, QStringLiteral("127.0.0.1:%1").arg(fakes::closedLoopbackPort()),
          rdap.baseUrl());
    rdap.setAnswer({200, RegisteredJson, 0});
    const LookupResult r = lookup(QStringLiteral("abc.com"));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.regStatus, RegStatus::Registered);
    EXPECT_EQ(r.createdDate, QStringLiteral("2015-03-01 00:00"));
    EXPECT_EQ(r.expiryDate, QStringLiteral("2030-03-01 00:00"));
    // The duplicate nameserver appears once, and the names are joined by commas without spaces.
    EXPECT_EQ(r.nameServers, QStringLiteral("NS1.ABC.COM,ns2.abc.com"));
    EXPECT_EQ(r.registrar, QStringLiteral("Example Registrar, LLC"));
    EXPECT_EQ(r.error, QStringLiteral("WHOIS: Connection refused"));
    ASSERT_EQ(rdap.requests().size(), 1);
    // The request path is /domain/ followed by the name, and the Accept header lists rdap+json
    // before json.
    EXPECT_EQ(rdap.requests().first().path, QByteArray("/domain/abc.com"));
    EXPECT_EQ(rdap.requests().first().accept,
              QByteArray("application/rdap+json, application/json"));
}

// With no WHOIS server for xyz, status comes from RDAP alone. HTTP 429, or a 400 errorCode body
// reporting a rate limit, gives RateLimited. A 404 errorCode inside a 200 reply means Available. A
// 404 status, an unparseable body or a body without domain data all fail.
TEST_F(LookupDomainTest, RdapAnswersByStatusAndBody) {
    route({QStringLiteral("xyz")}, QString(), rdap.baseUrl());
    struct Case {
        RdapAnswer answer;
        int code;
        bool success;
    };
    const Case cases[] = {
        {{429, "{}", 0}, RegStatus::RateLimited, false},
        {{404, R"({"errorCode":404})", 0}, RegStatus::Failed, false},
        {{200, R"({"errorCode":404,"title":"Not Found"})", 0}, RegStatus::Available, true},
        {{200, R"({"errorCode":400,"description":["Query rate limit reached"]})", 0},
         RegStatus::RateLimited,
         false},
        {{200, "not json", 0}, RegStatus::Failed, false},
        {{200, R"({"nameservers":["ns1.abc.com"]})", 0}, RegStatus::Failed, false},
    };
    for (const Case& c : cases) {
        rdap.setAnswer(c.answer);
        const LookupResult r = lookup(QStringLiteral("abc.xyz"));
        EXPECT_EQ(r.regStatus, c.code) << c.answer.body.constData();
        EXPECT_EQ(r.success, c.success) << c.answer.body.constData();
    }
}

TEST_F(LookupDomainTest, RateLimitedWhoisThenRdapTimeOut) {
    route({QStringLiteral("top")}, registry.address(), rdap.baseUrl());
    registry.setDefaultScript(reply("Your query limit exceeded.\r\n"));
    // The WHOIS limit message and the RDAP timeout are joined by a newline in error, and the
    // lookup fails although the RDAP body would show a registered name.
    rdap.setAnswer({200, RegisteredJson, 8000});
    const LookupResult r = lookup(QStringLiteral("abc.top"));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.regStatus, RegStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("被拒绝被限制\nRDAP: request timed out"));
}

TEST_F(LookupDomainTest, EndlessRdapBodyIsAFailedRequest) {
    route({QStringLiteral("xyz")}, QString(), rdap.baseUrl());
    RdapAnswer endless;
    endless.endlessBody = true;
    // The body never ends, so reading stops at 1 MiB and the lookup fails with that message.
    rdap.setAnswer(endless);
    const LookupResult r = lookup(QStringLiteral("abc.xyz"));
    EXPECT_EQ(r.regStatus, RegStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("RDAP: reply larger than 1 MiB"));
}

TEST_F(LookupDomainTest, RegistrarReferralFillsTheGaps) {
    route({QStringLiteral("com")}, registry.address(), QString());
    QByteArray registryReply = replyBytes("com-registry.txt");
    registryReply.replace("whois.registrar.example", "127.0.0.1");
    registry.setDefaultScript(reply(registryReply));
    registrar.setDefaultScript(reply(replyBytes("com-registrar.txt")));

    // Registrant and email come only from the registrar reply; the registry supplies the rest.
    const LookupResult r = lookup(QStringLiteral("kelvarn-example.com"));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.registrant, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(r.email, QStringLiteral("owner@acme.example"));
    EXPECT_EQ(r.createdDate, QStringLiteral("2020-05-01 10:20"));
    EXPECT_EQ(registrar.receivedQueries(), QList<QByteArray>{"kelvarn-example.com\r\n"});

    // A registrar that says nothing leaves the registry's answer as it was.
    registrar.setDefaultScript({WhoisScript::Behaviour::AcceptAndClose, {}, 0});
    // When the registrar returns nothing, the lookup still succeeds on the registry fields alone.
    const LookupResult silent = lookup(QStringLiteral("kelvarn-example.com"));
    EXPECT_TRUE(silent.success);
    EXPECT_TRUE(silent.registrant.isEmpty());
    EXPECT_EQ(silent.registrar, QStringLiteral("Example Registrar, LLC"));
}

TEST_F(LookupDomainTest, EmptyWhoisWithoutRdapBaseFails) {
    route({QStringLiteral("cn")}, registry.address(), QString());
    // An empty WHOIS answer with no RDAP fallback fails with a content-empty error.
    registry.setDefaultScript({WhoisScript::Behaviour::AcceptAndClose, {}, 0});
    const LookupResult r = lookup(QStringLiteral("a.cn"));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.regStatus, RegStatus::Failed);
    EXPECT_EQ(r.error, QStringLiteral("WHOIS: content empty"));
}

// All 200 lookups are started before any is awaited, so they run concurrently against one fake
// server on another thread; each must read as registered, and the server must see 200 queries.
TEST(LookupDomainConcurrency, ManyLookupsInFlightAgainstAServerOnItsOwnThread) {
    const fakes::FakeServerThread fake([](FakeWhoisServer& server) {
        server.setDefaultScript(LookupFixture::reply(replyBytes("cn-registered.txt")));
    });
    installSuffixTables({{QStringLiteral(".cn"), fake.server().address(), QString()}});
    std::vector<QCoro::Task<LookupResult>> lookups;
    for (int i = 0; i < 200; ++i)
        lookups.push_back(lookupDomain(QStringLiteral("name%1.cn").arg(i)));
    int registered = 0;
    for (auto& task : lookups)
        registered += awaitTask(std::move(task)).regStatus == RegStatus::Registered ? 1 : 0;
    // Restores the built-in tables so that later tests do not route cn to this fake server, which
    // goes away when the test ends.
    LookupTables::install(LookupTables::builtIn());
    EXPECT_EQ(registered, 200);
    EXPECT_EQ(fake.server().receivedQueries().size(), 200);
}
