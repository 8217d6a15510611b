#pragma once

#include <QStringView>

namespace kelvarn {

// The categories a name part can be picked by. Every name part is exactly one of Digits,
// Letters, Mixed and Chinese; ConsonantsOnly is a subset of Letters.
enum class NameCategory {
    Digits = 1,         // 纯数字
    Letters = 2,        // 纯字母 (ASCII a-z)
    Mixed = 3,          // 杂米
    Chinese = 4,        // 中文
    ConsonantsOnly = 5, // 纯声母 ("v" counts as a vowel)
};

// The one of Digits, Letters, Mixed and Chinese that a lower-cased name part belongs to.
NameCategory nameCategory(QStringView namePart);

// Letters with none of a, e, i, o, u, v.
bool isConsonantsOnly(QStringView namePart);

} // namespace kelvarn
