// What a lookup keeps of a registered name in a registry's own layout, and the order in which
// the registry readings decide.
#include "RegistryReplyFiles.h"

#include "lookup/RegistryDate.h"
#include "lookup/WhoisReplyReader.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

LookupResult readRegistryFile(const char* name, const char* suffix) {
    return readWhoisReply(decodeWhoisReply(registryBytes(name)), QString::fromUtf8(suffix));
}

} // namespace

TEST(RegistryFields, ReadInTheRegistrysLayout) {
    struct Case {
        const char* file;
        const char* suffix;
        const char* created;
        const char* expiry;
        const char* registrar;
        const char* nameServers;
    };
    const Case cases[] = {
        // indented blocks, English month names
        {"uk-registered.txt", "co.uk", "1999-02-14", "2015-02-14",
         "Markmonitor Inc. t/a Markmonitor [Tag = MARKMONITOR]",
         "ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com"},
        // [label] value
        {"jp-registered.txt", "jp", "2005-05-30", "2014-05-31", "",
         "ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com"},
        // day-first numeric dates
        {"fr-registered.txt", "fr", "2000-07-27", "2017-12-30", "MARKMONITOR Inc.",
         "ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com"},
        {"nl-registered.txt", "nl", "1999-05-27", "", "MarkMonitor International LTD",
         "ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com"},
        // "2007. 03. 02." under Korean and English labels; the registrar's URL is dropped
        {"kr-registered.txt", "kr", "2007-03-02", "2015-03-02", "(주)후이즈",
         "ns1.google.com,ns2.google.com"},
        // "key.........: value" and 2001-Aug-23.
        {"tr-registered.txt", "com.tr", "2001-08-23", "2014-08-22", "", ""},
        // weekday before the date, tab between label and value, labelled lines in blocks
        {"be-registered.txt", "be", "2000-12-12", "", "MarkMonitor",
         "ns4.google.com,ns3.google.com,ns1.google.com,ns2.google.com"},
        // a block at the margin
        {"ch-registered.txt", "ch", "", "", "",
         "ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com"},
        // name servers only
        {"de-registered.txt", "de", "", "", "",
         "ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com"},
    };
    for (const Case& c : cases) {
        const LookupResult r = readRegistryFile(c.file, c.suffix);
        EXPECT_EQ(r.regStatus, RegStatus::Registered) << c.file;
        EXPECT_TRUE(r.success) << c.file;
        EXPECT_EQ(r.createdDate, QString::fromUtf8(c.created)) << c.file;
        EXPECT_EQ(r.expiryDate, QString::fromUtf8(c.expiry)) << c.file;
        EXPECT_EQ(r.registrar, QString::fromUtf8(c.registrar)) << c.file;
        EXPECT_EQ(r.nameServers, QString::fromUtf8(c.nameServers)) << c.file;
    }
}

TEST(RegistryFields, RegistryDatesNormaliseAsTheFixedReadingDoes) {
    struct Case {
        const char* text;
        bool dayFirst;
        const char* expected;
    };
    const Case cases[] = {
        {"05.03.2010", true, "2010-03-05"},
        {"05.03.2010", false, "2010-05-03"},
        {"30.6.2006", true, "2006-06-30"},
        {"03.06.2010 03:34:05", true, "2010-06-03"},
        {"2007. 03. 02.", false, "2007-03-02"},
        {"2001-Aug-23.", false, "2001-08-23"},
        {"2nd April, 2001", false, "2001-04-02"},
        {"28th April 2014", false, "2014-04-28"},
        {"Thu Aug 03 2006", false, "2006-08-03"},
        {"Tue Feb 10 09:42:42 2004", false, "2004-02-10"},
        {"Fri Mar 29 22:03:53 GMT 2002", false, "2002-03-29"},
        {"October  9 2012", false, "2012-10-09"},
        {"2020-05-01T10:20:30Z", true, "2020-05-01 10:20"},
        {"before Aug-1996", false, "before Aug-1996"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizeRegistryDate(QString::fromUtf8(c.text), c.dayFirst),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// A refusal outweighs "not found"; a full record outweighs a refusal banner; a status value
// outweighs the record it stands in.
TEST(RegistryFields, ReadingsDecideInOrder) {
    const QString banner = QStringLiteral("%% Too many requests...\n");
    const QString record = QString::fromUtf8(registryBytes("de-registered.txt"));
    struct Case {
        QString reply;
        const char* suffix;
        int code;
    };
    const Case cases[] = {
        {banner + QStringLiteral("%% No entries found in the AFNIC Database.\n"), "fr",
         RegStatus::RateLimited},
        {banner + record, "de", RegStatus::Registered},
        {QString::fromUtf8(registryBytes("dk-reserved.txt")), "dk", RegStatus::Reserved},
        {QStringLiteral("Domain: kelvarn.de\nStatus: free\n"), "de", RegStatus::Available},
        // a value only one registry gives its meaning to
        {QStringLiteral("query_status: 220 Available\n"), "nz", RegStatus::Available},
        {QStringLiteral("query_status: 220 Available\n"), "de", RegStatus::Failed},
        {QStringLiteral("Available\nDomain: kelvarn.co.za\n"), "co.za", RegStatus::Available},
        {QStringLiteral("Available\nDomain: kelvarn.co.za\n"), "com", RegStatus::Failed},
        // a registrar's answer about its own books
        {QStringLiteral("Domain kelvarn.com is not registered here.\n"), "com", RegStatus::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readWhoisReply(c.reply, QString::fromUtf8(c.suffix)).regStatus, c.code)
            << qPrintable(c.reply.left(60));
}
