/*
 * Checks which WHOIS server and RDAP base suggestSuffixServers offers for a suffix. Built-in
 * defaults come first, and the all-TLD table fills the gaps. A leading dot or upper case is
 * accepted, and an unknown suffix gets two empty strings.
 */
#include "lookup/SuffixServerSuggestion.h"

#include <gtest/gtest.h>

using namespace kelvarn;

TEST(SuffixServers, OfferTheRegistrysServers) {
    struct Case {
        const char* suffix;
        const char* whois;
        const char* rdap;
    };
    const Case cases[] = {
        // built-in defaults stay; the table fills what they lack
        {"中国", "cwhois.cnnic.cn", ""},
        {"shop", "whois.nic.shop", "https://rdap.gmoregistry.net/rdap/domain/"},
        // from the all-TLD table
        {".DE", "whois.denic.de", ""},
        {"co.uk", "whois.nic.uk", ""},
        {"xn--p1ai", "whois.tcinet.ru", ""},
        {"nosuchsuffix", "", ""},
    };
    for (const Case& c : cases) {
        const SuffixServerSuggestion servers = suggestSuffixServers(QString::fromUtf8(c.suffix));
        EXPECT_EQ(servers.whoisServer, QString::fromUtf8(c.whois)) << c.suffix;
        EXPECT_EQ(servers.rdapBase, QString::fromUtf8(c.rdap)) << c.suffix;
    }
}
