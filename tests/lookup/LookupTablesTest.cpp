/*
 * Checks that the built-in suffix tables match their data files, and that installSuffixTables
 * replaces the WHOIS table, the RDAP table and the known-suffix set together. Because these tables
 * are global, the fixture restores the built-ins after each test.
 */
#include "lookup/LookupTables.h"
#include "lookup/DomainName.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Puts the built-in tables back after a test that installs its own.
struct LookupTablesTest : testing::Test {
    void TearDown() override { LookupTables::install(LookupTables::builtIn()); }
};

} // namespace

TEST_F(LookupTablesTest, BuiltInTablesFollowTheDataFiles) {
    const QList<SuffixServer>& whois = builtInWhoisServers();
    // The counts and positions pin the data files. The list keeps file order, so index 21 and the
    // last entry are fixed names.
    ASSERT_EQ(whois.size(), 89);
    EXPECT_EQ(whois.first().suffix, QStringLiteral("com"));
    EXPECT_EQ(whois.at(21).suffix, QStringLiteral("中国"));
    EXPECT_EQ(whois.last().suffix, QStringLiteral("mo.cn"));
    EXPECT_EQ(builtInRdapBases().size(), 11);

    const auto tables = LookupTables::current();
    EXPECT_EQ(tables->whoisServer(QStringLiteral("com")),
              tables->whoisServer(QStringLiteral("net")));
    EXPECT_EQ(tables->whoisServer(QStringLiteral("网店")), QStringLiteral("whois.nic.xn--hxt814e"));
    // The IDN suffix and its ASCII-country counterpart are routed to different servers.
    EXPECT_NE(tables->whoisServer(QStringLiteral("中国")),
              tables->whoisServer(QStringLiteral("cn")));
    EXPECT_EQ(tables->knownSuffixes.size(), 89);
    EXPECT_TRUE(tables->rdapBase(QStringLiteral("top")).startsWith(u"https://"));
    // A suffix with no RDAP service yields an empty base, not a default.
    EXPECT_TRUE(tables->rdapBase(QStringLiteral("cn")).isEmpty());
    // suffixOf prefers the two-label suffix sh.cn over cn.
    EXPECT_EQ(suffixOf(u"a.sh.cn"), QStringLiteral("sh.cn"));
}

TEST_F(LookupTablesTest, InstallSuffixTablesReplacesAllThree) {
    // Entries are normalised: spaces are trimmed, case is lowered and the leading dot is dropped.
    // Of the two xyz entries, the later one wins. A suffix with an empty server is left out of
    // that table but still counts as known, as cn does for WHOIS.
    installSuffixTables({
        {QStringLiteral(".COM "), QStringLiteral("  whois.example.test  "), QString()},
        {QStringLiteral(".cn"), QString(), QStringLiteral(" http://127.0.0.1:9/domain/ ")},
        {QStringLiteral("xyz"), QStringLiteral("old.example"), QString(), false},
        {QStringLiteral("xyz"), QStringLiteral("[::1]:4343"), QString(), false},
    });
    const auto tables = LookupTables::current();
    EXPECT_EQ(
        tables->whoisServers,
        (QHash<QString, QString>{{QStringLiteral("com"), QStringLiteral("whois.example.test")},
                                 {QStringLiteral("xyz"), QStringLiteral("[::1]:4343")}}));
    EXPECT_EQ(tables->rdapBases,
              (QHash<QString, QString>{
                  {QStringLiteral("cn"), QStringLiteral("http://127.0.0.1:9/domain/")}}));
    EXPECT_EQ(tables->knownSuffixes,
              (QSet<QString>{QStringLiteral("com"), QStringLiteral("cn"), QStringLiteral("xyz")}));
    // top is no longer accepted, because installing replaces the tables outright rather than
    // merging with the built-ins.
    EXPECT_FALSE(isAcceptedDomain(u"abc.top"));
    EXPECT_TRUE(isAcceptedDomain(u"abc.cn"));
}
