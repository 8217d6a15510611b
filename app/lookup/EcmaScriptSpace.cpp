/*
 * Makes PCRE patterns match ECMAScript whitespace. isEcmaScriptSpace tests one UTF-16 unit against
 * ASCII space, tab through carriage return, and the code points ExtraSpaces lists.
 * withEcmaScriptSpaces copies a pattern, tracks with one flag whether it is inside brackets, and
 * rewrites each \s and \S.
 */
#include "lookup/EcmaScriptSpace.h"

#include <stdexcept>

namespace kelvarn {

namespace {

// What ECMAScript adds to PCRE's ASCII "\s", as class members.
constexpr QStringView ExtraSpaces =
    uR"(\x{a0}\x{1680}\x{2000}-\x{200a}\x{2028}\x{2029}\x{202f}\x{205f}\x{3000}\x{feff})";

} // namespace

bool isEcmaScriptSpace(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    return u == 0xa0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200a) || u == 0x2028 || u == 0x2029 ||
           u == 0x202f || u == 0x205f || u == 0x3000 || u == 0xfeff;
}

QString withEcmaScriptSpaces(QStringView pattern) {
    QString result;
    result.reserve(pattern.size() + 8 * ExtraSpaces.size());
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Both units of an escape are consumed together, so an escaped bracket never changes
        // inClass; a lone trailing backslash is copied as plain text.
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar escaped = pattern[++i];
            if (escaped == u's') {
                // Outside brackets "a\sb" becomes "a[\s" plus ExtraSpaces plus "]b"; inside, the
                // extra members join the enclosing class.
                result += inClass ? u"\\s" : u"[\\s";
                result += ExtraSpaces;
                if (!inClass)
                    result += u']';
            } else if (escaped == u'S') {
                if (inClass)
                    throw std::invalid_argument("\\S inside a character class");
                result += u"[^\\s";
                result += ExtraSpaces;
                result += u']';
            } else {
                result += c;
                result += escaped;
            }
            continue;
        }
        if (c == u'[')
            inClass = true;
        else if (c == u']')
            inClass = false;
        result += c;
    }
    return result;
}

} // namespace kelvarn
