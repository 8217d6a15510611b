#include "lookup/WhoisFieldPatterns.h"

#include <gtest/gtest.h>

using namespace kelvarn;

TEST(WhoisFieldPatterns, NoBreakAndIdeographicSpacesAreWhiteSpace) {
    struct Case {
        QString reply;
        WhoisField field;
        QString value;
    };
    const Case cases[] = {
        {QStringLiteral("Creation\u00a0Date: 2020-01-01\n"), WhoisField::RegDate,
         QStringLiteral("2020-01-01")},
        {QStringLiteral("Registrant\u3000Name: Acme\n"), WhoisField::RegistryName,
         QStringLiteral("Acme")},
        {QStringLiteral("Name Server:\u3000ns1.abc.com\n"), WhoisField::NameServer,
         QStringLiteral("ns1.abc.com")},
        {QStringLiteral("Name Server: ns1.abc.com\u00a0\n"), WhoisField::NameServer,
         QStringLiteral("ns1.abc.com")},
        {QStringLiteral("Whois\u00a0Server: whois.abc.com\n"), WhoisField::WhoisServer,
         QStringLiteral("whois.abc.com")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extractField(c.reply, c.field), c.value) << c.reply.toStdString();
}
