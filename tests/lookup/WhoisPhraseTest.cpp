#include "lookup/WhoisReplyClassifier.h"

#include "lookup/RegStatus.h"

#include <gtest/gtest.h>

using namespace kelvarn;

// Every phrase the classifier knows, each in a short reply that holds no other phrase that would
// give the same status, so a phrase that can no longer match changes the outcome. Replies are
// written in the case registries use; the classifier compares lower-cased text.
TEST(WhoisPhrases, EachPhraseGivesItsStatus) {
    struct Case {
        const char* reply;
        const char* suffix;
        int code;
    };
    const Case cases[] = {
        // a registration date wins over every phrase
        {"Creation Date: 2020-01-01\r\nNo match for domain\r\n", "com", RegStatus::Registered},
        {"No match for domain\nCreated on: 2001-01-01\n", "com", RegStatus::Registered},
        // not registered, whatever the suffix
        {"No match for \"KELVARN.COM\".\r\n", "com", RegStatus::Available},
        {"Domain Not Found\r\n", "io", RegStatus::Available},
        {"Sorry, no found.\r\n", "cc", RegStatus::Available},
        {"No Object Found\r\n", "xyz", RegStatus::Available},
        {"The domain has not been registered.\r\n", "cn", RegStatus::Available},
        // .wang first, then the object-missing reply
        {"The queried object does not exist: reserved by the registry\r\n", "wang",
         RegStatus::Reserved},
        {"The queried object does not exist: \r\n", "wang", RegStatus::Available},
        // reserved by ICANN
        {"kelvarn.vip is an ICANN reserved name and is not available for registration.\r\n", "vip",
         RegStatus::Reserved},
        {"NOTE THAT THE LACK OF A WHOIS RECORD FOR A PARTICULAR DOMAIN DOES NOT INDICATE THAT THE "
         "NAME IS AVAILABLE FOR REGISTRATION.\r\n",
         "ai", RegStatus::Reserved},
        // the object-missing reply with a reason; .top without one is not registered
        {"The queried object does not exist: The domain you request is prohibited\r\n", "xyz",
         RegStatus::Reserved},
        {"The queried object does not exist: The domain you request is prohibited\r\n", "top",
         RegStatus::Reserved},
        {"The queried object does not exist: Name Collision Reservation from ICANN\r\n", "xyz",
         RegStatus::Reserved},
        {"The queried object does not exist: Reserved By The Registry\r\n", "top",
         RegStatus::Reserved},
        {"The queried object does not exist:\r\n", "top", RegStatus::Available},
        {"The queried object does not exist:\r\n", "xyz", RegStatus::Failed},
        {"Domain kelvarn.cn is in auditing\r\n", "cn", RegStatus::UnderAudit},
        // reserved
        {"The domain is in the reserved list.\r\n", "cn", RegStatus::Reserved},
        {"The domain you want to register is reserved.\r\n", "cn", RegStatus::Reserved},
        {"This is a Reserved Domain\r\n", "org", RegStatus::Reserved},
        {"This domain is reserved\r\n", "cn", RegStatus::Reserved},
        {"Reserved By the registry operator\r\n", "xin", RegStatus::Reserved},
        {"Status: Registry Reserved\r\n", "co", RegStatus::Reserved},
        {"Community Reserved Name\r\n", "ren", RegStatus::Reserved},
        {"This domain can not be registered online\r\n", "cn", RegStatus::Reserved},
        {"Sorry, it has been reserved\r\n", "cn", RegStatus::Reserved},
        // refused or rate-limited
        {"Queried interval is too short.\r\n", "cn", RegStatus::RateLimited},
        {"WHOIS LIMIT EXCEEDED - SEE WWW.PIR.ORG/WHOIS FOR DETAILS\r\n", "org",
         RegStatus::RateLimited},
        {"Number of allowed queries exceeded.\r\n", "io", RegStatus::RateLimited},
        {"Your access is too fast,please try again later.\r\n", "cn", RegStatus::RateLimited},
        // nothing known
        {"%% connection reset\r\n", "com", RegStatus::Failed},
        {"", "com", RegStatus::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyWhoisReply(QString::fromUtf8(c.reply), QString::fromUtf8(c.suffix)),
                  c.code)
            << c.reply << " as " << c.suffix;
}
