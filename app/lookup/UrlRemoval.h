#pragma once

#include <QString>
#include <QStringView>

namespace kelvarn {

// The text without the URLs that registries append to field values: a URL in parentheses, a URL
// in square brackets, or a bare URL, each starting with a lower-case "http://" or "https://".
// Reads like a global replace of
//   \(\s*https?://[^\)]+\s*\)|\[\s*https?://[^\]]+\s*\]|https?://\S+
// (leftmost match first, the alternatives in that order) with ECMAScript white space, but in
// time linear in the text: the expression would scan to the end once for every unclosed bracket.
QString withoutUrls(QStringView text);

} // namespace kelvarn
