/*
 * Checks a name's shape by hand in one pass. It looks at the label before the first dot, then at
 * either one suffix label or, when there is a second dot, two suffix labels, each with its own
 * character set and length range.
 */
#include "separation/SeparableName.h"

#include <algorithm>

namespace kelvarn {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isCommonCjk(QChar c) {
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

bool isLetterOrCjk(QChar c) {
    return isAsciiLetter(c) || isCommonCjk(c);
}

bool isNameChar(QChar c) {
    return isLetterOrCjk(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

// Lengths are counted in UTF-16 units; each character in the common CJK range is one unit.
template <typename Test> bool allOf(QStringView text, qsizetype min, qsizetype max, Test test) {
    return text.size() >= min && text.size() <= max && std::all_of(text.begin(), text.end(), test);
}

} // namespace

bool hasSeparableShape(QStringView name) {
    const qsizetype firstDot = name.indexOf(u'.');
    // firstDot <= 0 rejects both a leading dot and a name with no dot at all; name.size() as the
    // maximum sets no real upper bound.
    if (firstDot <= 0 || !allOf(name.left(firstDot), 1, name.size(), isNameChar))
        return false;
    const QStringView suffix = name.mid(firstDot + 1);
    const qsizetype secondDot = suffix.indexOf(u'.');
    // With a single dot, "abc.com" passes on its 3-letter suffix, while "abc.c" fails on length 1.
    if (secondDot < 0)
        return allOf(suffix, 2, 10, isLetterOrCjk);
    // With two dots, "abc.com.cn" needs "com" (2–4 ASCII letters) and "cn" (exactly 2). A third
    // dot ends up in the last piece, where '.' fails the letter test.
    return allOf(suffix.left(secondDot), 2, 4, isAsciiLetter) &&
           allOf(suffix.mid(secondDot + 1), 2, 2, isLetterOrCjk);
}

} // namespace kelvarn
