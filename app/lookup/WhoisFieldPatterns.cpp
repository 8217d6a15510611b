#include "lookup/WhoisFieldPatterns.h"

#include "lookup/CompiledExpression.h"
#include "lookup/EcmaScriptSpace.h"

#include <array>

namespace kelvarn {

namespace {

struct FieldPattern {
    const char16_t* text;
    // The characters one of which must follow every value. A match always ends in them, so
    // nothing after the last of them in a reply can take part in a match.
    QStringView valueEnds;
};

constexpr QStringView LineEnds = u"\r\t\n\f";

// The expressions as registries' replies need them, quirks included: "[Name]*" is a character
// class and "[\s|-]" also admits "|". Each is kept with its "(?i)" marker, which is removed and
// turned into the case-insensitive option.
//
// Two are written so that they cannot backtrack without bound; both find exactly what their
// plain forms find. "registr[ar]*+" may keep every a and r: the "[Name]*" that follows could
// only take back a's and end at the same colon. The e-mail value "[\S]+@[\S]+\.[\S]+" is a
// whole run of non-spaces, as only white space may follow it; such a run matches when its first
// "@" after the first character has a further character and then a "." with one more after it,
// which "\S[^\s@]*+@\S(?=\S*\.\S)\S*+" checks in one pass instead of trying every "@" and ".".
constexpr std::array<FieldPattern, 9> Patterns = {{
    {uR"((?i)(?:cre|registr)(?:ate|ation|ated)[\s|-]+(?:time|date|on)[\s]*:[\s]*(.*?)[\r\t\n\f]+)",
     LineEnds},
    {uR"((?i)expir(?:y|ation)[\s|-]+(?:time|date):[\s]*(.*?)[\r\t\n\f]+)", LineEnds},
    {uR"((?i)registr[ar]*+[\s]*[Name]*:[\s]*(.*?)[\r\t\n\f]+)", LineEnds},
    {uR"((?i)(?:registr|owner)(?:ant)?[\s|-]*(?:name)?:[\s]*(.*?)[\r\t\n\f]+)", LineEnds},
    {uR"((?i)(?:registrant|owner)[\s|-]*organization:[\s]*([^:\r]*)[\r\t\n\f]+)", LineEnds},
    {uR"((?i)(?:registrant|registrant\s+contact|owner)[\s|-]*(?:email|e-mail):[\s]*(\S[^\s@]*+@\S(?=\S*\.\S)\S*+)[\s]*[\r\t\n\f]+)",
     LineEnds},
    {uR"((?i)status[\s]*:[\s]*(.*?)[\r\n]+)", u"\r\n"},
    {uR"((?i)name[\s]*server[0-9\ss]*:[\s]*([a-z\d.-]+)[\s]*[\r\t\n\f]+)", LineEnds},
    {uR"((?i)whois[\s]+server:[\s]*(\S+)[\s]*[\r\t\n\f]+)", LineEnds},
}};

QRegularExpression compilePattern(const char16_t* text) {
    QString pattern = QString::fromUtf16(text);
    pattern.remove(QStringLiteral("(?i)"));
    return compiledExpression(withEcmaScriptSpaces(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

const std::array<QRegularExpression, 9>& compiledPatterns() {
    static const std::array<QRegularExpression, 9> patterns = [] {
        std::array<QRegularExpression, 9> compiled;
        for (size_t i = 0; i < Patterns.size(); ++i)
            compiled[i] = compilePattern(Patterns[i].text);
        return compiled;
    }();
    return patterns;
}

// The compiled expression of a field; compiled once per process.
const QRegularExpression& whoisFieldPattern(WhoisField field) {
    return compiledPatterns()[static_cast<size_t>(field)];
}

// The reply up to the last character that can end a value of the field. Without the cut, every
// key in an unterminated last line (as a hostile server may send) would scan to the end of the
// reply before failing, which costs the square of the line's length.
QStringView searchedPart(const QString& reply, WhoisField field) {
    const QStringView valueEnds = Patterns[static_cast<size_t>(field)].valueEnds;
    const char16_t* const begin = reinterpret_cast<const char16_t*>(reply.utf16());
    for (const char16_t* end = begin + reply.size(); end != begin; --end) {
        // Every value end is a control character, so the rest are passed over at once.
        if (end[-1] < u' ' && valueEnds.contains(QChar(end[-1])))
            return QStringView(begin, end);
    }
    return {};
}

} // namespace

std::optional<QString> extractField(const QString& reply, WhoisField field) {
    const QRegularExpression& pattern = whoisFieldPattern(field);
    const QStringView searched = searchedPart(reply, field);
    QRegularExpressionMatch match = pattern.match(searched);
    if (!match.hasMatch())
        return std::nullopt;
    QStringView value = match.capturedView(1);
    if (value.isEmpty()) {
        // Look for a later match with a value; the last one wins.
        bool hasLater = false;
        QRegularExpressionMatchIterator later = pattern.globalMatch(searched, match.capturedEnd(0));
        QRegularExpressionMatch last;
        while (later.hasNext()) {
            last = later.next();
            hasLater = true;
        }
        if (hasLater)
            return last.captured(1).trimmed();
    }
    return value.trimmed().toString();
}

QStringList extractFieldList(const QString& reply, WhoisField field) {
    QStringList values;
    QRegularExpressionMatchIterator matches =
        whoisFieldPattern(field).globalMatch(searchedPart(reply, field));
    while (matches.hasNext()) {
        const QStringView value = matches.next().capturedView(1).trimmed();
        if (!value.isEmpty())
            values.append(value.toString());
    }
    return values;
}

} // namespace kelvarn
