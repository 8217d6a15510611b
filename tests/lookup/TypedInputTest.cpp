#include "LookupFixture.h"

#include "lookup/DomainName.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

using TypedInputLookupTest = LookupFixture;

} // namespace

// What a Chinese input method types: ideographic and full-width full stops between labels,
// full-width letters, digits and signs, ideographic blanks around the name.
TEST(TypedInput, FullStopsAndFullWidthCharactersBecomeAscii) {
    const std::pair<const char*, const char*> cases[] = {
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

TEST_F(TypedInputLookupTest, TypedNamesAreAskedInAscii) {
    route({QStringLiteral("com"), QStringLiteral("中国")}, registry.address(), QString());
    registry.setDefaultScript(reply("No match for domain\r\n"));
    const std::pair<const char*, const char*> cases[] = {
        {"例子。中国", "xn--fsqu00a.xn--fiqs8s\r\n"},
        {"ｅｘａｍｐｌｅ．ｃｏｍ", "example.com\r\n"},
    };
    for (const auto& [typed, query] : cases) {
        const qsizetype asked = registry.receivedQueries().size();
        const LookupResult r = lookup(QString::fromUtf8(typed));
        EXPECT_EQ(r.regStatus, RegStatus::Available) << typed;
        ASSERT_EQ(registry.receivedQueries().size(), asked + 1) << typed;
        EXPECT_EQ(registry.receivedQueries().last(), QByteArray(query)) << typed;
    }
}
