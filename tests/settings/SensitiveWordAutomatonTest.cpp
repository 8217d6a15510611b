#include "settings/SensitiveWordAutomaton.h"

#include <gtest/gtest.h>

using kelvarn::SensitiveWordAutomaton;

namespace {

struct MatchCase {
    QStringList words;
    QString text;
    bool matches;
};

} // namespace

TEST(SensitiveWordAutomaton, MatchesSubstringsOfAnyCase) {
    const std::vector<MatchCase> cases = {
        {{QStringLiteral("ab")}, QStringLiteral("xAbx"), true},
        {{QStringLiteral("AB")}, QStringLiteral("xabx"), true},
        {{QStringLiteral("ab")}, QStringLiteral("axb"), false},
        // Only the failure link from "sh" to "h" finds "he" inside "ushe".
        {{QStringLiteral("he"), QStringLiteral("she")}, QStringLiteral("ushe"), true},
        {{QStringLiteral("she"), QStringLiteral("he")}, QStringLiteral("uhe"), true},
        // A word that ends inside a longer word's path is found through the terminal flag the
        // failure link carries over.
        {{QStringLiteral("abcd"), QStringLiteral("bc")}, QStringLiteral("abcx"), true},
        {{QStringLiteral("abcd"), QStringLiteral("bcx")}, QStringLiteral("abcx"), true},
        // After a mismatch deep in one word, the search resumes from the failure node.
        {{QStringLiteral("aab")}, QStringLiteral("aaab"), true},
        {{QStringLiteral("冰毒")}, QStringLiteral("买冰毒网"), true},
        {{QStringLiteral("冰毒")}, QStringLiteral("冰块毒"), false},
        {{QStringLiteral("ÄRGER")}, QStringLiteral("xärgerx"), true},
        {{QStringLiteral("😀x")}, QStringLiteral("a😀X"), true},
        {{QStringLiteral("")}, QStringLiteral("anything"), false},
        {{QStringLiteral(""), QStringLiteral("thing")}, QStringLiteral("anything"), true},
        {{}, QStringLiteral("anything"), false},
        {{QStringLiteral("abc")}, QString(), false},
    };
    for (const MatchCase& c : cases) {
        SensitiveWordAutomaton automaton(c.words);
        EXPECT_EQ(automaton.matches(c.text), c.matches)
            << c.words.join(u',').toStdString() << " / " << c.text.toStdString();
    }
}

TEST(SensitiveWordAutomaton, ManyWordsStayFindableAfterTheEdgeTableGrows) {
    QStringList words;
    for (int i = 0; i < 5000; ++i)
        words.append(QStringLiteral("w%1z").arg(i));
    SensitiveWordAutomaton automaton(words);
    EXPECT_TRUE(automaton.matches(QStringLiteral("xxw4999zxx")));
    EXPECT_TRUE(automaton.matches(QStringLiteral("W17Z")));
    EXPECT_FALSE(automaton.matches(QStringLiteral("w5000z")));
}
