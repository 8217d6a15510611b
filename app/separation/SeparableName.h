#pragma once

#include <QStringView>

namespace kelvarn {

// One label of letters, digits, hyphens or common CJK characters, followed by either one suffix
// label of 2–10 letters or CJK characters, or a two-level suffix of 2–4 ASCII letters and then 2
// letters or CJK characters. Decided in one pass; it accepts exactly the names that
// ^([\u4e00-\u9fa5]|[a-zA-Z0-9-])+((\.[a-zA-Z]{2,4}\.([a-zA-Z]|[\u4e00-\u9fa5]){2})|
// (\.([a-zA-Z]|[\u4e00-\u9fa5]){2,10}))$ matches, without a regular expression per name.
bool hasSeparableShape(QStringView name);

} // namespace kelvarn
