#include "lookup/WhoisFieldPatterns.h"

#include "lookup/CompiledExpression.h"
#include "lookup/EcmaScriptSpace.h"

#include <array>

namespace kelvarn {

namespace {

// The expressions as registries' replies need them, quirks included: "[Name]*" is a character
// class and "[\s|-]" also admits "|". Each is kept with its "(?i)" marker, which is removed and
// turned into the case-insensitive option.
constexpr std::array<const char16_t*, 9> PatternTexts = {
    uR"((?i)(?:cre|registr)(?:ate|ation|ated)[\s|-]+(?:time|date|on)[\s]*:[\s]*(.*?)[\r\t\n\f]+)",
    uR"((?i)expir(?:y|ation)[\s|-]+(?:time|date):[\s]*(.*?)[\r\t\n\f]+)",
    uR"((?i)registr[ar]*[\s]*[Name]*:[\s]*(.*?)[\r\t\n\f]+)",
    uR"((?i)(?:registr|owner)(?:ant)?[\s|-]*(?:name)?:[\s]*(.*?)[\r\t\n\f]+)",
    uR"((?i)(?:registrant|owner)[\s|-]*organization:[\s]*([^:\r]*)[\r\t\n\f]+)",
    uR"((?i)(?:registrant|registrant\s+contact|owner)[\s|-]*(?:email|e-mail):[\s]*(\S+@\S+\.\S+)[\s]*[\r\t\n\f]+)",
    uR"((?i)status[\s]*:[\s]*(.*?)[\r\n]+)",
    uR"((?i)name[\s]*server[0-9\ss]*:[\s]*([a-z\d.-]+)[\s]*[\r\t\n\f]+)",
    uR"((?i)whois[\s]+server:[\s]*(\S+)[\s]*[\r\t\n\f]+)",
};

QRegularExpression compilePattern(const char16_t* text) {
    QString pattern = QString::fromUtf16(text);
    pattern.remove(QStringLiteral("(?i)"));
    return compiledExpression(withEcmaScriptSpaces(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

const std::array<QRegularExpression, 9>& compiledPatterns() {
    static const std::array<QRegularExpression, 9> patterns = [] {
        std::array<QRegularExpression, 9> compiled;
        for (size_t i = 0; i < PatternTexts.size(); ++i)
            compiled[i] = compilePattern(PatternTexts[i]);
        return compiled;
    }();
    return patterns;
}

// The compiled expression of a field; compiled once per process.
const QRegularExpression& whoisFieldPattern(WhoisField field) {
    return compiledPatterns()[static_cast<size_t>(field)];
}

} // namespace

std::optional<QString> extractField(const QString& reply, WhoisField field) {
    const QRegularExpression& pattern = whoisFieldPattern(field);
    QRegularExpressionMatch match = pattern.match(reply);
    if (!match.hasMatch())
        return std::nullopt;
    QStringView value = match.capturedView(1);
    if (value.isEmpty()) {
        // Look for a later match with a value; the last one wins.
        bool hasLater = false;
        QRegularExpressionMatchIterator later = pattern.globalMatch(reply, match.capturedEnd(0));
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
    QRegularExpressionMatchIterator matches = whoisFieldPattern(field).globalMatch(reply);
    while (matches.hasNext()) {
        const QStringView value = matches.next().capturedView(1).trimmed();
        if (!value.isEmpty())
            values.append(value.toString());
    }
    return values;
}

} // namespace kelvarn
