/*
 * Tests WhoisServerAddress parsing and the whoisQuery client against loopback servers. The fixture
 * starts one fake server per test, and ask blocks on a query to it through awaitTask. Separate
 * tests use closed or unanswered ports to check refusal and the client's own connect time-out.
 * Fake-server scripts drive partial, endless and per-domain replies.
 */
#include "lookup/WhoisClient.h"
#include "fakes/ClosedLoopbackPort.h"
#include "fakes/FakeWhoisServer.h"
#include "fakes/UnansweredLoopbackPort.h"
#include "lookup/WhoisExchange.h"
#include "lookup/WhoisServerAddress.h"
#include "support/AwaitTask.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace kelvarn;
using kelvarn::fakes::FakeWhoisServer;
using kelvarn::fakes::WhoisScript;

namespace {

struct WhoisClientTest : testing::Test {
    FakeWhoisServer server;
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    WhoisReply ask(const QString& domain) {
        return awaitTask(whoisQuery(server.address(), domain));
    }
};

} // namespace

TEST(WhoisServerAddress, ReadsHostAndPort) {
    // Surrounding spaces are trimmed, and a bracketed IPv6 address may carry a port. A bare
    // address with several colons is taken whole on port 43. A port that is not a number, or is
    // above 65535 as 70000 is, leaves the whole text as the host on port 43.
    const std::tuple<const char*, const char*, quint16> cases[] = {
        {"whois.verisign-grs.com", "whois.verisign-grs.com", 43},
        {" 127.0.0.1:4343 ", "127.0.0.1", 4343},
        {"relay.example:80", "relay.example", 80},
        {"[::1]:4343", "::1", 4343},
        {"[::1]", "::1", 43},
        {"2001:db8::1", "2001:db8::1", 43},
        {"relay.example:http", "relay.example:http", 43},
        {"relay.example:70000", "relay.example:70000", 43},
    };
    for (const auto& [text, host, port] : cases) {
        const WhoisServerAddress address = WhoisServerAddress::parse(QString::fromUtf8(text));
        EXPECT_EQ(address.host, QString::fromUtf8(host)) << text;
        EXPECT_EQ(address.port, port) << text;
    }
}

TEST(WhoisServerAddress, TakesAReferralAsAPlainHostOnTheReferralPort) {
    // A referral is accepted only as a plain host name or IPv4 address; trimming applies and case
    // is kept. Any port, brackets, IPv6 literal, scheme, inner space or empty text gives no
    // address.
    const std::pair<const char*, const char*> cases[] = {
        {"whois.registrar.example", "whois.registrar.example"},
        {" Whois.Registrar-1.example ", "Whois.Registrar-1.example"},
        {"127.0.0.1", "127.0.0.1"},
        {"whois.registrar.example:4343", nullptr},
        {"127.0.0.1:25", nullptr},
        {"[::1]:4343", nullptr},
        {"2001:db8::1", nullptr},
        {"https://whois.registrar.example/", nullptr},
        {"whois registrar", nullptr},
        {"", nullptr},
    };
    for (const auto& [text, host] : cases) {
        const auto address = WhoisServerAddress::referral(QString::fromUtf8(text));
        if (!host) {
            EXPECT_FALSE(address.has_value()) << text;
            continue;
        }
        ASSERT_TRUE(address) << text;
        EXPECT_EQ(address->host, QString::fromUtf8(host)) << text;
        // Nothing in this test changes referralPort, so an accepted referral lands on DefaultPort.
        EXPECT_EQ(address->port, WhoisServerAddress::DefaultPort) << text;
    }
}

TEST_F(WhoisClientTest, SendsTheAsciiNameAndReturnsTheReply) {
    server.setDefaultScript({WhoisScript::Behaviour::Reply, "No match for domain\r\n", 0});
    const WhoisReply reply = ask(QStringLiteral("例子.中国"));
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.text, QStringLiteral("No match for domain\r\n"));
    // The query is the ASCII form of the name followed by CRLF.
    EXPECT_EQ(server.receivedQueries(), QList<QByteArray>{"xn--fsqu00a.xn--fiqs8s\r\n"});
}

TEST_F(WhoisClientTest, EmptyRepliesAndRefusedConnectionsFail) {
    // The server accepts the connection and closes it without sending a byte, which must surface
    // as an error rather than an empty success.
    server.setDefaultScript({WhoisScript::Behaviour::AcceptAndClose, {}, 0});
    EXPECT_EQ(ask(QStringLiteral("a.com")).error, QStringLiteral("content empty"));

    const WhoisReply refused = awaitTask(whoisQuery(
        QStringLiteral("127.0.0.1:%1").arg(fakes::closedLoopbackPort()), QStringLiteral("a.com")));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error, QStringLiteral("Connection refused"));
}

TEST(WhoisClient, AConnectionAttemptNobodyAnswersEndsWithItsOwnTimeOut) {
    // Left to the platform, the attempt would last the system's connect time-out and end as
    // "Connection timed out".
    const fakes::UnansweredLoopbackPort unanswered;
    const WhoisReply reply = awaitTask(
        whoisQuery(QStringLiteral("127.0.0.1:%1").arg(unanswered.port()), QStringLiteral("a.com")));
    // The error text shows that the client's own connect limit, not the platform's, ended the
    // wait.
    EXPECT_EQ(reply.error, QStringLiteral("no answer to the connection attempt"));
}

TEST_F(WhoisClientTest, PartialReplyThenSilenceYieldsThePartAfterTheTimeOut) {
    // The server sends one line and then keeps the connection open. The client returns that part
    // as a success once its read time-out passes.
    server.setDefaultScript(
        {WhoisScript::Behaviour::ReplyThenSilence, "Domain Name: A.COM\r\n", 0});
    const WhoisReply reply = ask(QStringLiteral("a.com"));
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.text, QStringLiteral("Domain Name: A.COM\r\n"));
}

TEST_F(WhoisClientTest, EndlessStreamIsCutAtTheSizeLimit) {
    // The server repeats a 1000-byte chunk forever; the reply must stop at exactly MaxReplyBytes.
    server.setDefaultScript({WhoisScript::Behaviour::EndlessStream, QByteArray(1000, 'y'), 0});
    const WhoisReply reply = ask(QStringLiteral("a.com"));
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.text.size(), WhoisExchange::MaxReplyBytes);
}

TEST_F(WhoisClientTest, AnswersFollowTheScriptOfTheDomainOrSuffix) {
    server.setDefaultScript({WhoisScript::Behaviour::Reply, "default\r\n", 0});
    server.setScriptForSuffix("com.cn", {WhoisScript::Behaviour::Reply, "com.cn\r\n", 0});
    server.setScriptForSuffix("cn", {WhoisScript::Behaviour::Reply, "cn\r\n", 0});
    server.setScriptForDomain("b.cn", {WhoisScript::Behaviour::Reply, "b.cn\r\n", 0});
    // A domain script beats any suffix script, and the longer suffix com.cn beats cn. A name
    // matching none of them gets the default.
    EXPECT_EQ(ask(QStringLiteral("a.com.cn")).text, QStringLiteral("com.cn\r\n"));
    EXPECT_EQ(ask(QStringLiteral("a.cn")).text, QStringLiteral("cn\r\n"));
    EXPECT_EQ(ask(QStringLiteral("b.cn")).text, QStringLiteral("b.cn\r\n"));
    EXPECT_EQ(ask(QStringLiteral("a.net")).text, QStringLiteral("default\r\n"));
}
