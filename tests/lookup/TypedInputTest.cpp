#include "LookupFixture.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

using TypedInputLookupTest = LookupFixture;

} // namespace

// A Chinese input method types ideographic and full-width full stops between labels and
// full-width letters and digits; the name is looked up as its ASCII form.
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
