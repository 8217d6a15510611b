/*
 * Sorts a name part into exactly one category by testing in a fixed order: all ASCII digits, then
 * all lowercase ASCII letters, then any common CJK character, and Mixed otherwise. The
 * consonants-only test builds on the Letters result.
 */
#include "separation/NameCategory.h"

#include <algorithm>

namespace kelvarn {

namespace {

bool isCommonCjk(QChar c) {
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

} // namespace

NameCategory nameCategory(QStringView namePart) {
    // Without this check, std::all_of on an empty range would report true, and an empty part would
    // come out as Digits.
    if (namePart.isEmpty())
        return NameCategory::Mixed;
    const auto all = [namePart](auto test) {
        return std::all_of(namePart.begin(), namePart.end(), test);
    };
    // The order decides overlaps: "ab1中" fails both "all" tests but has a CJK character, so it is
    // Chinese even though it also holds digits.
    if (all([](QChar c) { return c >= u'0' && c <= u'9'; }))
        return NameCategory::Digits;
    // Uppercase letters fail this test, so a part that was not lower-cased first falls through to
    // Mixed.
    if (all([](QChar c) { return c >= u'a' && c <= u'z'; }))
        return NameCategory::Letters;
    if (std::any_of(namePart.begin(), namePart.end(), isCommonCjk))
        return NameCategory::Chinese;
    return NameCategory::Mixed;
}

bool isConsonantsOnly(QStringView namePart) {
    // "v" counts as a vowel, so "bcdv" is not consonants-only while "bcd" is.
    static constexpr QStringView vowels = u"aeiouv";
    return nameCategory(namePart) == NameCategory::Letters &&
           std::none_of(namePart.begin(), namePart.end(),
                        [](QChar c) { return vowels.contains(c); });
}

} // namespace kelvarn
