#pragma once

#include <QString>
#include <QStringView>

namespace kelvarn {

// The reply patterns are written in ECMAScript syntax, where "\s" is every Unicode space
// separator plus the line terminators and U+FEFF; PCRE's "\s" is ASCII only, so a no-break or
// ideographic space between a key and its value would otherwise go unseen.
bool isEcmaScriptSpace(QChar c);

// The pattern with "\s" and "\S" widened to the ECMAScript set. A "\S" inside a character
// class cannot be widened that way and raises std::invalid_argument.
QString withEcmaScriptSpaces(QStringView pattern);

} // namespace kelvarn
