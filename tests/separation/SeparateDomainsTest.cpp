/*
 * Checks separateDomains, which keeps only the names that meet every condition of a
 * SeparationRequest: category, excluded texts, label length and chosen suffixes. Each
 * SeparationCase fills one request and lists the surviving names in order, and the parameterised
 * test compares the result element by element. Two more tests cover helpers from the same module.
 * hasSeparableShape is checked name by name against the separable-name regular expression, and
 * nameCategory and isConsonantsOnly are checked against fixed parts.
 */
#include "separation/SeparateDomains.h"
#include "separation/NameCategory.h"
#include "separation/SeparableName.h"

#include <QRegularExpression>
#include <gmock/gmock.h>

using namespace kelvarn;
using testing::ElementsAreArray;

namespace {

// Per the expectations of the cases, classTypes 1 keeps digits, 2 letters, 3 mixed, 4 Chinese and
// 5 consonants-only names. An empty list keeps every category.
struct SeparationCase {
    const char* what;
    QStringList domains;
    QList<int> classTypes;
    // Texts separated by ASCII commas only. Each text is trimmed, empty ones are dropped, and any
    // name containing one of them is left out regardless of case, since " BC " removes abcd.
    QString excludeChar;
    // Together with maxLength, this gives inclusive bounds on the label length, counted in code
    // points. A minimum above the maximum keeps nothing.
    int minLength;
    int maxLength;
    // Suffixes separated by commas, with leading dots and case ignored. Unknown ones are skipped,
    // and when none is left every suffix is allowed.
    QString domainsTld;
    // The survivors, trimmed, lower-cased, each kept once, in input order.
    QStringList expected;
};

class SeparateDomainsTest : public testing::TestWithParam<SeparationCase> {};

TEST_P(SeparateDomainsTest, KeepsExactlyTheNamesThatMeetEveryCondition) {
    const SeparationCase& c = GetParam();
    const SeparationRequest request{c.domains,   c.classTypes, c.excludeChar,
                                    c.minLength, c.maxLength,  c.domainsTld};
    // ElementsAreArray checks the order as well as the members.
    EXPECT_THAT(separateDomains(request), ElementsAreArray(c.expected)) << c.what;
}

const QStringList fourDigits{u"1234.com"_qs, u"1034.com"_qs, u"12345.cn"_qs, u"5678.cn"_qs};

// Worked example for the first case. With 0 and 4 excluded, 1234 and 1034 are dropped, and 12345
// is five digits long, so only 5678.cn remains. In the suffix cases, abc.com.cn takes com.cn as
// its suffix, not cn.
INSTANTIATE_TEST_SUITE_P(
    Conditions, SeparateDomainsTest,
    testing::Values(
        SeparationCase{"four digits without 0 or 4",
                       fourDigits,
                       {1},
                       u"0,4"_qs,
                       4,
                       4,
                       u".com,.cn"_qs,
                       {u"5678.cn"_qs}},
        SeparationCase{"a full-width comma is part of one excluded text",
                       {u"1034.com"_qs, u"5678.com"_qs},
                       {},
                       u"0，4"_qs,
                       1,
                       20,
                       {},
                       {u"1034.com"_qs, u"5678.com"_qs}},
        SeparationCase{"excluded texts longer than one character match whole",
                       {u"abcd.com"_qs, u"acbd.com"_qs},
                       {},
                       u" BC , ,"_qs,
                       1,
                       20,
                       {},
                       {u"acbd.com"_qs}},
        SeparationCase{"mixed names of three; a hyphen is excluded",
                       {u"a1b.com"_qs, u"a-b.com"_qs, u"abc.com"_qs},
                       {3},
                       u"-"_qs,
                       3,
                       3,
                       u".com"_qs,
                       {u"a1b.com"_qs}},
        SeparationCase{"consonants only is a subset of letters",
                       {u"bcd.com"_qs, u"bad.com"_qs, u"bvd.com"_qs},
                       {5},
                       {},
                       1,
                       20,
                       {},
                       {u"bcd.com"_qs}},
        SeparationCase{"letters include names with vowels",
                       {u"bcd.com"_qs, u"bad.com"_qs, u"b1d.com"_qs},
                       {2},
                       {},
                       1,
                       20,
                       {},
                       {u"bcd.com"_qs, u"bad.com"_qs}},
        SeparationCase{"Chinese names count code points",
                       {u"中文.cn"_qs, u"ab中.com"_qs, u"中文字.cn"_qs, u"123.cn"_qs},
                       {4},
                       {},
                       2,
                       3,
                       {},
                       {u"中文.cn"_qs, u"ab中.com"_qs, u"中文字.cn"_qs}},
        SeparationCase{"the longest known suffix decides",
                       {u"abc.com.cn"_qs, u"abd.cn"_qs},
                       {},
                       {},
                       1,
                       20,
                       u".cn"_qs,
                       {u"abd.cn"_qs}},
        SeparationCase{"a two-level suffix can be chosen",
                       {u"abc.com.cn"_qs, u"abd.cn"_qs},
                       {},
                       {},
                       1,
                       20,
                       u"com.cn"_qs,
                       {u"abc.com.cn"_qs}},
        SeparationCase{"hyphens in third and fourth place only for xn--",
                       {u"ab--c.com"_qs, u"xn--abc.com"_qs, u"a--b.cn"_qs, u"a--b.com"_qs,
                        u"-ab.com"_qs, u"ab-.com"_qs},
                       {},
                       {},
                       1,
                       20,
                       {},
                       {u"xn--abc.com"_qs, u"a--b.com"_qs}},
        SeparationCase{"unknown suffixes in the choice are ignored; none left means every suffix",
                       {u"abc.com"_qs, u"abc.cn"_qs, u"abc.qwe"_qs},
                       {},
                       {},
                       1,
                       20,
                       u".qwe, ,"_qs,
                       {u"abc.com"_qs, u"abc.cn"_qs}},
        SeparationCase{"leading dots and case of chosen suffixes do not matter",
                       {u"abc.com"_qs, u"abc.cn"_qs},
                       {},
                       {},
                       1,
                       20,
                       u"..COM"_qs,
                       {u"abc.com"_qs}},
        SeparationCase{"names are trimmed, lower-cased and kept once, in input order",
                       {u" ABC.com "_qs, u"abc.com"_qs, u""_qs, u"xyz.net"_qs, u"Abc.COM"_qs},
                       {},
                       {},
                       1,
                       20,
                       {},
                       {u"abc.com"_qs, u"xyz.net"_qs}},
        SeparationCase{
            "a minimum above the maximum matches nothing", {u"abc.com"_qs}, {}, {}, 5, 2, {}, {}},
        SeparationCase{
            "names that are not one label plus a suffix are dropped",
            {u"a.b.c.com"_qs, u"abc"_qs, u"abc.c0m"_qs, u"com"_qs, u"a_b.com"_qs, u"abc.com."_qs},
            {},
            {},
            1,
            20,
            {},
            {}}));

// The one-pass check must accept exactly what the separable-name pattern accepts. The pattern
// ends in \z here because its own syntax (ECMAScript) reads "$" as the very end, where PCRE's "$"
// also matches before a final line break.
TEST(SeparableShape, AgreesWithThePattern) {
    // The label is one or more characters from U+4E00 to U+9FA5, ASCII letters, digits or hyphens.
    // The suffix is either 2 to 4 letters followed by a part of exactly two letters or Chinese
    // characters, or one part of 2 to 10 of them.
    const QRegularExpression pattern(
        QStringLiteral("^([\\x{4e00}-\\x{9fa5}]|[a-zA-Z0-9-])+((\\.[a-zA-Z]{2,4}\\.([a-zA-Z]|[\\x{"
                       "4e00}-\\x{9fa5}]){2})|"
                       "(\\.([a-zA-Z]|[\\x{4e00}-\\x{9fa5}]){2,10}))\\z"));
    ASSERT_TRUE(pattern.isValid());
    // Each name sits on a boundary of the pattern. They include parts of 1, 2, 3, 10 and 11
    // characters, full-width letters, an emoji, characters near both ends of the Chinese range, an
    // empty name, and a trailing line break that \z rejects.
    const QStringList names{
        u"abc.com"_qs,         u"ABC.COM"_qs,      u"a-b.cn"_qs,
        u"中文.中国"_qs,       u"中文.cn"_qs,      u"abc.com.cn"_qs,
        u"abc.co.uk"_qs,       u"abc.abcde.cn"_qs, u"abc.a.cn"_qs,
        u"abc.com.c"_qs,       u"abc.com.cnn"_qs,  u"abc.com.中国"_qs,
        u"abc.中国.cn"_qs,     u"abc.c"_qs,        u"abc.abcdefghij"_qs,
        u"abc.abcdefghijk"_qs, u".com"_qs,         u"abc."_qs,
        u"abc..com"_qs,        u"a.b.c.d"_qs,      u"abc.c0m"_qs,
        u"a_b.com"_qs,         u"ａｂｃ.com"_qs,   u"ab😀.com"_qs,
        u"abc.com😀"_qs,        u"-.com"_qs,        u"123.45"_qs,
        u"abc.co.u"_qs,        u"abc.co.uk.cn"_qs, u""_qs,
        u"丂.cn"_qs,           u"龦.cn"_qs,        u"abc.ab.中文"_qs,
        u"x.xn--fiqs8s"_qs,    u"abc.com\n"_qs,
    };
    for (const QString& name : names)
        EXPECT_EQ(hasSeparableShape(name), pattern.match(name).hasMatch()) << name.toStdString();
}

// Per the cases, any Chinese character makes a part Chinese even beside letters or digits. Letters
// mixed with a digit or a hyphen are Mixed, and so are full-width letters.
TEST(NameCategory, EveryPartHasOneOfTheFourAndConsonantsAreLetters) {
    const std::vector<std::pair<QString, NameCategory>> cases{
        {u"0123"_qs, NameCategory::Digits},  {u"abc"_qs, NameCategory::Letters},
        {u"a1"_qs, NameCategory::Mixed},     {u"a-b"_qs, NameCategory::Mixed},
        {u"中文"_qs, NameCategory::Chinese}, {u"ab中"_qs, NameCategory::Chinese},
        {u"1中"_qs, NameCategory::Chinese},  {u"ａｂ"_qs, NameCategory::Mixed},
    };
    for (const auto& [part, category] : cases)
        EXPECT_EQ(nameCategory(part), category) << part.toStdString();
    EXPECT_TRUE(isConsonantsOnly(u"bcdfg"));
    // v does not count as a consonant here, matching the bvd.com case dropped above. A digit also
    // fails the check.
    EXPECT_FALSE(isConsonantsOnly(u"bcv"));
    EXPECT_FALSE(isConsonantsOnly(u"bc1"));
}

} // namespace
