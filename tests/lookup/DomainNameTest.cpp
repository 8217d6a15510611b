/*
 * Checks the domain-name helpers: normalizeDomainInput cleans what a user types, suffixOf picks
 * the registry suffix, and toAsciiDomain encodes names and validates them. toAsciiDomainOrSelf and
 * isAcceptedDomain are tested against the same kinds of names. Validation failures arrive as
 * DomainFormatError, whose message formatErrorOf returns so that expected messages can be compared
 * as text. Two tests read large stored inputs through adversarialText to show that very long names
 * still get the expected answers.
 */
#include "ReplyFiles.h"

#include "lookup/DomainFormatError.h"
#include "lookup/DomainName.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// Returns the message of the thrown DomainFormatError, or "(accepted)" when conversion succeeds,
// so a name that wrongly passes shows plainly in a failed comparison.
QString formatErrorOf(const QString& domain) {
    try {
        toAsciiDomain(domain);
    } catch (const DomainFormatError& error) {
        return error.message();
    }
    return QStringLiteral("(accepted)");
}

} // namespace

TEST(DomainName, NormalizeDomainInput) {
    const std::pair<const char*, const char*> cases[] = {
        {"  HTTPS://Shop.Abc.COM/path?q=1 ", "shop.abc.com"},
        {"http://a.com", "a.com"},
        {"HTTP://A.COM/", "a.com"},
        {"ftp://a.com", "ftp:"},
        {"abc.com:8080/x", "abc.com:8080"},
        {"http://http://a.com", "http:"},
        {"中文.COM", "中文.com"},
        {"   ", ""},
        // what a Chinese input method types: ideographic and full-width full stops, full-width
        // letters, digits and signs, ideographic blanks around the name
        {"例子。中国", "例子.中国"},
        {"例子｡中国", "例子.中国"},
        {"ｅｘａｍｐｌｅ．ｃｏｍ", "example.com"},
        {"ＥＸＡＭＰＬＥ１２３。ＣＯＭ", "example123.com"},
        {"　ａ－ｂ．ｃｏｍ　", "a-b.com"},
        {"ｈｔｔｐｓ：／／Ｓｈｏｐ．ａｂｃ．ｃｏｍ／ｐａｔｈ", "shop.abc.com"},
        {"中文．ＣＯＭ", "中文.com"},
        // the ends of the full-width ASCII block, and what lies outside it
        {"ａ！～.com", "a!~.com"},
        {"ａ\uFF00\uFF5F.com", "a\uFF00\uFF5F.com"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(normalizeDomainInput(QString::fromUtf8(input)), QString::fromUtf8(expected))
            << input;
}

// The longest known suffix that ends the name wins, e.g. "a.com.cn" gives com.cn over cn. With no
// known match the last label comes back, e.g. "abc" gives abc, and empty labels are skipped.
TEST(DomainName, SuffixOfTakesTheLongestKnownSuffix) {
    const QSet<QString> known = {QStringLiteral("com"), QStringLiteral("cn"),
                                 QStringLiteral("com.cn"), QStringLiteral("sh.cn"),
                                 QStringLiteral("中国")};
    const std::pair<const char*, const char*> cases[] = {
        {"a.com.cn", "com.cn"},
        {"x.sh.cn", "sh.cn"},
        {"x.zzz", "zzz"},
        {"com.cn", "com.cn"},
        {"", ""},
        {"...", ""},
        {"A.COM", "com"},
        {"例子.中国", "中国"},
        {"a..com", "com"},
        {"abc", "abc"},
        {"b.a.cn", "cn"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(suffixOf(QString::fromUtf8(input), known), QString::fromUtf8(expected)) << input;
}

// With no known suffix the last label still comes back. A known suffix of 150 "a." labels plus
// com, 303 characters, is found even though it is longer than any valid domain.
TEST(DomainName, SuffixOfNamesOfManyLabels) {
    const QString manyLabels = adversarialText("domain_suffixOf_quadratic_30000labels.txt");
    const QString longSuffix = QStringLiteral("a.").repeated(150) + QStringLiteral("com");
    const QSet<QString> common = {QStringLiteral("com"), QStringLiteral("com.cn")};
    struct Case {
        QSet<QString> known;
        QString suffix;
    };
    const Case cases[] = {
        {common, QStringLiteral("com")},
        {{QStringLiteral("a.com"), QStringLiteral("com")}, QStringLiteral("a.com")},
        {{}, QStringLiteral("com")},
        // A known suffix longer than any domain may be is still found.
        {{longSuffix, QStringLiteral("com")}, longSuffix},
    };
    for (const Case& c : cases)
        EXPECT_EQ(suffixOf(manyLabels, c.known), c.suffix) << c.suffix.toStdString();
}

// Every kind of full stop is read as a dot before encoding, ASCII labels are lower-cased, existing
// xn-- labels pass through and a trailing dot is kept.
TEST(DomainName, ToAsciiDomainEncodesUnicodeLabels) {
    const std::pair<const char*, const char*> cases[] = {
        {"例子.中国", "xn--fsqu00a.xn--fiqs8s"},
        {"例子。中国", "xn--fsqu00a.xn--fiqs8s"},
        {"例子．中国", "xn--fsqu00a.xn--fiqs8s"},
        {"例子｡中国", "xn--fsqu00a.xn--fiqs8s"},
        {"ABC.Com", "abc.com"},
        {"xn--abc.com", "xn--abc.com"},
        {"a.com.", "a.com."},
        {"中文.com", "xn--fiq228c.com"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(toAsciiDomain(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(DomainName, ToAsciiDomainReportsTheFirstBrokenRule) {
    const QString longLabel(64, u'a');
    // Five labels of 60 characters, four dots and ".com" make 300 + 4 + 4 = 308 characters.
    const QString tooLong = QStringList(5, QString(60, u'b')).join(u'.') + QStringLiteral(".com");
    // Each message names the broken rule and, for label rules, the offending label; the port case
    // fails on the label "com:8080".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ab--cd.com"),
         QStringLiteral("Label cannot have hyphens in 3rd and 4th positions: ab--cd")},
        {QStringLiteral("a..com"), QStringLiteral("Domain name cannot contain empty labels.")},
        {QStringLiteral(".a.com"), QStringLiteral("Domain name cannot contain empty labels.")},
        {longLabel + QStringLiteral(".com"),
         QStringLiteral("Label too long: 64 characters (max 63)")},
        {tooLong, QStringLiteral("Domain too long: 308 characters (max 253)")},
        {QStringLiteral("-ab.com"), QStringLiteral("Label cannot start or end with a hyphen: -ab")},
        {QStringLiteral("a_b.com"), QStringLiteral("Label contains invalid characters: a_b")},
        {QStringLiteral("abc.com:8080"),
         QStringLiteral("Label contains invalid characters: com:8080")},
    };
    for (const auto& [input, message] : cases)
        EXPECT_EQ(formatErrorOf(input), message) << input.toStdString();
}

// The first two cases report only "more than 253", while 249 ideographs followed by .com are
// counted exactly, at 259 characters.
TEST(DomainName, UnicodeLabelsTooLongToEncodeAreRejectedAtOnce) {
    const QString hugeLabel = adversarialText("domain_toAscii_punycode_20000cp.txt");
    const QString tooLong = QStringLiteral("Domain too long: more than 253 characters (max 253)");
    const std::pair<QString, QString> cases[] = {
        {hugeLabel, tooLong},
        {QString(250, u'中') + QStringLiteral(".com"), tooLong},
        {QString(249, u'中') + QStringLiteral(".com"),
         QStringLiteral("Domain too long: 259 characters (max 253)")},
    };
    for (const auto& [input, message] : cases)
        EXPECT_EQ(formatErrorOf(input), message) << input.size();
    // The same huge label is refused by isAcceptedDomain and returned unchanged by
    // toAsciiDomainOrSelf.
    EXPECT_FALSE(isAcceptedDomain(hugeLabel, {QStringLiteral("com")}));
    EXPECT_EQ(toAsciiDomainOrSelf(hugeLabel), hugeLabel);
}

// A rejected name comes back as typed, while a valid Unicode name comes back encoded.
TEST(DomainName, ToAsciiDomainOrSelfKeepsRejectedNames) {
    EXPECT_EQ(toAsciiDomainOrSelf(QStringLiteral("a_b.com")), QStringLiteral("a_b.com"));
    EXPECT_EQ(toAsciiDomainOrSelf(QStringLiteral("例子.中国")),
              QStringLiteral("xn--fsqu00a.xn--fiqs8s"));
}

// Only one label may come before a known suffix: shop.abc.com is refused although com is known,
// while a-b.com.cn passes through com.cn. 63 characters is the longest label accepted.
TEST(DomainName, IsAcceptedDomain) {
    const QSet<QString> known = {QStringLiteral("com"), QStringLiteral("com.cn")};
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("abc.com"), true},
        {QStringLiteral("中文.com"), true},
        {QStringLiteral("a.com"), true},
        {QStringLiteral("a-b.com.cn"), true},
        {QStringLiteral("xn--abc.com"), true},
        {QStringLiteral("shop.abc.com"), false},
        {QStringLiteral("-ab.com"), false},
        {QStringLiteral("ab-.com"), false},
        {QStringLiteral("a_b.com"), false},
        {QStringLiteral("ab--cd.com"), false},
        {QString(64, u'a') + QStringLiteral(".com"), false},
        {QString(63, u'a') + QStringLiteral(".com"), true},
        {QStringLiteral("abc.zzz"), false},
        {QStringLiteral(".com"), false},
        {QStringLiteral("abc."), false},
        {QStringLiteral("abc"), false},
        {QStringLiteral(""), false},
        {QStringLiteral("中。文.com"), false},
    };
    for (const auto& [input, accepted] : cases)
        EXPECT_EQ(isAcceptedDomain(input, known), accepted) << input.toStdString();
}
