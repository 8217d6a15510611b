/*
 * Feeds sample registry replies, read by file name through replyText, to the reply reader and
 * checks the outcome. Classification depends on the suffix as well as the text: the same not-found
 * file reads as Available for top and as Failed for xyz. readWhoisReply returns a LookupResult
 * with success, status code and text, dates reduced to "yyyy-MM-dd HH:mm", and comma-joined lists
 * of statuses and name servers. mergeReferralFields then adds what a registrar's reply holds to
 * that result. Smaller tests pin extractField, extractFieldList, cleanValue and decodeWhoisReply.
 */
#include "ReplyFiles.h"

#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisFieldPatterns.h"
#include "lookup/WhoisReplyClassifier.h"
#include "lookup/WhoisReplyReader.h"

#include <gtest/gtest.h>

using namespace kelvarn;

TEST(WhoisReplyReader, ClassifiesRegistryReplies) {
    struct Case {
        const char* file;
        const char* suffix;
        int code;
    };
    // The wang reserved reply reads as Reserved under the top suffix as well, while top-not-found
    // read as xyz gives Failed.
    const Case cases[] = {
        {"com-registry.txt", "com", RegStatus::Registered},
        {"com-not-found.txt", "com", RegStatus::Available},
        {"cn-registered.txt", "cn", RegStatus::Registered},
        {"cn-not-found.txt", "cn", RegStatus::Available},
        {"cn-reserved.txt", "cn", RegStatus::Reserved},
        {"cn-rate-limit.txt", "cn", RegStatus::RateLimited},
        {"top-registered.txt", "top", RegStatus::Registered},
        {"top-not-found.txt", "top", RegStatus::Available},
        {"top-not-found.txt", "xyz", RegStatus::Failed},
        {"xyz-registered.txt", "xyz", RegStatus::Registered},
        {"xyz-not-found.txt", "xyz", RegStatus::Available},
        {"org-rate-limit.txt", "org", RegStatus::RateLimited},
        {"wang-reserved.txt", "wang", RegStatus::Reserved},
        {"wang-reserved.txt", "top", RegStatus::Reserved},
        {"vip-icann-reserved.txt", "vip", RegStatus::Reserved},
    };
    // Each case names its file and suffix, so a failure shows which reply was misread.
    for (const Case& c : cases)
        EXPECT_EQ(classifyWhoisReply(replyText(c.file), QString::fromUtf8(c.suffix)), c.code)
            << c.file << " as " << c.suffix;
}

TEST(WhoisReplyReader, ReadsTheFieldsOfARegistryReply) {
    const LookupResult r = readWhoisReply(replyText("com-registry.txt"), QStringLiteral("com"));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.regStatus, RegStatus::Registered);
    EXPECT_EQ(r.statusText, QStringLiteral("已注册"));
    // Registry dates come out to the minute with a single space before the time.
    EXPECT_EQ(r.createdDate, QStringLiteral("2020-05-01 10:20"));
    EXPECT_EQ(r.expiryDate, QStringLiteral("2030-05-01 10:20"));
    EXPECT_EQ(r.registrar, QStringLiteral("Example Registrar, LLC"));
    // The registry reply yields no registrant or email. The merge test below fills both from the
    // registrar's reply.
    EXPECT_EQ(r.registrant, QString());
    EXPECT_EQ(r.email, QString());
    EXPECT_EQ(r.domainStatus, QStringLiteral("clientDeleteProhibited,clientTransferProhibited"));
    // Name servers keep the case the reply gives them, so one is upper-case and one lower-case
    // here.
    EXPECT_EQ(r.nameServers, QStringLiteral("NS1.ABC.COM,ns2.abc.com"));
    // The whois server is not a LookupResult field, so it is read with extractField directly.
    EXPECT_EQ(extractField(replyText("com-registry.txt"), WhoisField::WhoisServer),
              QStringLiteral("whois.registrar.example"));
}

TEST(WhoisReplyReader, ReadsTheFieldsOfCnTopAndXyzReplies) {
    const LookupResult cn = readWhoisReply(replyText("cn-registered.txt"), QStringLiteral("cn"));
    EXPECT_EQ(cn.createdDate, QStringLiteral("2003-03-11 12:00"));
    EXPECT_EQ(cn.expiryDate, QStringLiteral("2026-03-11 12:00"));
    EXPECT_EQ(cn.registrar, QStringLiteral("阿里云计算有限公司（万网）"));
    EXPECT_EQ(cn.registrant, QStringLiteral("北京凯尔科技有限公司"));
    EXPECT_EQ(cn.email, QStringLiteral("admin@kelvarn.cn"));
    EXPECT_EQ(cn.domainStatus, QStringLiteral("clientDeleteProhibited,clientTransferProhibited"));
    EXPECT_EQ(cn.nameServers, QStringLiteral("dns1.hichina.com,dns2.hichina.com"));

    const LookupResult top = readWhoisReply(replyText("top-registered.txt"), QStringLiteral("top"));
    EXPECT_EQ(top.createdDate, QStringLiteral("2018-12-04 06:39"));
    EXPECT_EQ(top.registrar, QStringLiteral("Chengdu West Dimension Digital Technology Co., Ltd."));
    // The top reply gives no usable email, and the field stays empty rather than holding a
    // placeholder.
    EXPECT_EQ(top.email, QString());

    const LookupResult xyz = readWhoisReply(replyText("xyz-registered.txt"), QStringLiteral("xyz"));
    EXPECT_EQ(xyz.expiryDate, QStringLiteral("2025-07-15 23:59"));
    EXPECT_EQ(xyz.registrant,
              QStringLiteral("Privacy service provided by Withheld for Privacy ehf"));
    EXPECT_EQ(xyz.domainStatus, QStringLiteral("autoRenewPeriod,clientTransferProhibited"));
    EXPECT_EQ(xyz.nameServers,
              QStringLiteral("DNS1.REGISTRAR-SERVERS.COM,DNS2.REGISTRAR-SERVERS.COM"));
}

TEST(WhoisReplyReader, NotRegisteredAndFailedReplies) {
    const LookupResult available =
        readWhoisReply(replyText("com-not-found.txt"), QStringLiteral("com"));
    EXPECT_TRUE(available.success);
    EXPECT_EQ(available.statusText, QStringLiteral("未注册"));
    EXPECT_TRUE(available.createdDate.isEmpty());

    const LookupResult limited =
        readWhoisReply(replyText("cn-rate-limit.txt"), QStringLiteral("cn"));
    // A rate-limited reply still yields a result, but success is false, which sets it apart from
    // the not-registered case above.
    EXPECT_FALSE(limited.success);
    EXPECT_EQ(limited.statusText, QStringLiteral("被拒绝被限制"));
}

TEST(WhoisReplyReader, KeepsTheFirst4000CharactersButReadsAll) {
    // The 4990 filler characters push the creation date past character 4000. The date can only be
    // found if the reader scans the whole reply, not the kept prefix.
    const QString reply = QString(4990, u'x') + QStringLiteral("\nCreation Date: 2015-03-01\n");
    const LookupResult r = readWhoisReply(reply, QStringLiteral("com"));
    EXPECT_EQ(r.raw.size(), 4000);
    EXPECT_EQ(r.regStatus, RegStatus::Registered);
    // A date with no time of day comes out as midnight: "2015-03-01" becomes "2015-03-01 00:00".
    EXPECT_EQ(r.createdDate, QStringLiteral("2015-03-01 00:00"));
}

TEST(WhoisReplyReader, MergesTheRegistrarsReply) {
    LookupResult r = readWhoisReply(replyText("com-registry.txt"), QStringLiteral("com"));
    mergeReferralFields(replyText("com-registrar.txt"), r);
    // Fields the registrar reply lacks keep their registry values. Statuses gain
    // clientUpdateProhibited in order, and the name server list takes the registrar's lower-case
    // form.
    EXPECT_EQ(r.createdDate, QStringLiteral("2020-05-01 10:20")) << "registrar reply has none";
    EXPECT_EQ(r.registrant, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(r.email, QStringLiteral("owner@acme.example"));
    EXPECT_EQ(r.domainStatus, QStringLiteral("clientDeleteProhibited,clientTransferProhibited,"
                                             "clientUpdateProhibited"));
    EXPECT_EQ(r.nameServers, QStringLiteral("ns1.abc.com,ns2.abc.com"));
    EXPECT_EQ(r.regStatus, RegStatus::Registered);
}

TEST(WhoisReplyReader, ExtractFieldAndExtractFieldList) {
    // The second value is trimmed of its surrounding spaces. The trailing empty "Registrar:" is
    // dropped by the list form.
    const QString reply = QStringLiteral("Registrar: First\nRegistrar:  Second \nRegistrar:\n");
    EXPECT_EQ(extractField(reply, WhoisField::Registrar), QStringLiteral("First"));
    EXPECT_EQ(extractField(QStringLiteral("Registrar:\n"), WhoisField::Registrar), QString())
        << "a field without a value is present but empty";
    // extractField returns nullopt for an absent field, and an empty string for a field present
    // without a value.
    EXPECT_EQ(extractField(QStringLiteral("nothing here\n"), WhoisField::Registrar), std::nullopt);
    EXPECT_EQ(extractFieldList(reply, WhoisField::Registrar),
              QStringList({QStringLiteral("First"), QStringLiteral("Second")}));
}

TEST(WhoisReplyReader, CleanValue) {
    // URLs are removed wherever they sit, unless written in upper case. A placeholder phrase only
    // empties the value when it is the whole value, so "Not Disclosed!" is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"  ok https://icann.org/epp#ok ", "ok"},
        {"ok (https://icann.org/epp#ok)", "ok"},
        {"ok [ http://x.example/a ]", "ok"},
        {"ok HTTPS://ICANN.ORG/EPP", "ok HTTPS://ICANN.ORG/EPP"},
        {"redacted for privacy", ""},
        {"Data Protected", ""},
        {"NOT DISCLOSED", ""},
        // the placeholder test sees the text before its last trim
        {"NOT DISCLOSED https://x.example", "NOT DISCLOSED"},
        {"Not Disclosed!", "Not Disclosed!"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(cleanValue(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(WhoisReplyReader, DecodingReplacesMalformedBytes) {
    // Three bytes form one valid UTF-8 character and survive. The lone 0xff byte becomes a single
    // U+FFFD, and the text around it is unchanged.
    const QByteArray bytes = QByteArray("Registrant: \xe5\x8c\x97\xff ok\r\n");
    EXPECT_EQ(decodeWhoisReply(bytes), QStringLiteral("Registrant: 北\uFFFD ok\r\n"));
}
