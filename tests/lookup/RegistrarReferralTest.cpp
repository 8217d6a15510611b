/*
 * Checks when a registry reply's "Registrar WHOIS Server" line leads to a second query. It must
 * happen only for com, net and cc, and the referral must be used only as a plain host on the
 * fixture's referral port. Each case routes its suffixes to the fake registry, scripts a reply
 * naming a referral, and counts the queries the fake registrar receives.
 */
#include "LookupFixture.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

using RegistrarReferralTest = LookupFixture;

// The referral text is written into the reply verbatim, so a test can offer hosts, ports or URLs.
QByteArray registryReplyNaming(const QString& referral) {
    return "Domain Name: KELVARN.EXAMPLE\r\nCreation Date: 2020-05-01T10:20:30Z\r\n"
           "Registrar WHOIS Server: " +
           referral.toUtf8() + "\r\n";
}

// The registrant is only known if this registrar reply is fetched and read.
const QByteArray RegistrarReply = "Registrant Name: Acme Ltd\r\n";

} // namespace

TEST_F(RegistrarReferralTest, FollowedForComNetAndCcRegistrationsOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"com", true}, {"net", true},  {"cc", true},   {"org", false},
        {"cn", false}, {"top", false}, {"xyz", false}, {"中国", false},
    };
    QStringList suffixes;
    for (const auto& [suffix, followed] : cases)
        suffixes.append(QString::fromUtf8(suffix));
    route(suffixes, registry.address(), QString());
    registry.setDefaultScript(reply(registryReplyNaming(QStringLiteral("127.0.0.1"))));
    registrar.setDefaultScript(reply(RegistrarReply));

    for (const auto& [suffix, followed] : cases) {
        // The registrar keeps queries across cases, so each case measures only its own increase.
        const qsizetype asked = registrar.receivedQueries().size();
        const LookupResult r = lookup(QStringLiteral("kelvarn.") + QString::fromUtf8(suffix));
        EXPECT_EQ(r.regStatus, RegStatus::Registered) << suffix;
        EXPECT_EQ(registrar.receivedQueries().size() - asked, followed ? 1 : 0) << suffix;
        // When the referral is not followed, the registrant stays empty even though the registry
        // answered.
        EXPECT_EQ(r.registrant, followed ? QStringLiteral("Acme Ltd") : QString()) << suffix;
    }
}

// Each referral tries to reach "elsewhere" by its port: as host:port, as a bracketed host, and as
// a URL. Every form is refused. The lookup still succeeds from the registry reply alone, and no
// server is asked.
TEST_F(RegistrarReferralTest, APortWrittenInTheReplyIsNotObeyed) {
    kelvarn::fakes::FakeWhoisServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.setDefaultScript(reply(RegistrarReply));
    registrar.setDefaultScript(reply(RegistrarReply));
    route({QStringLiteral("com")}, registry.address(), QString());
    const QString referrals[] = {
        elsewhere.address(),
        QStringLiteral("[127.0.0.1]:%1").arg(elsewhere.port()),
        QStringLiteral("http://127.0.0.1:%1/").arg(elsewhere.port()),
    };
    for (const QString& referral : referrals) {
        registry.setDefaultScript(reply(registryReplyNaming(referral)));
        const LookupResult r = lookup(QStringLiteral("kelvarn.com"));
        EXPECT_TRUE(r.success) << referral.toStdString();
        EXPECT_TRUE(r.registrant.isEmpty()) << referral.toStdString();
    }
    EXPECT_TRUE(elsewhere.receivedQueries().isEmpty());
    EXPECT_TRUE(registrar.receivedQueries().isEmpty());
}
