#include "lookup/DomainName.h"

#include "lookup/DomainFormatError.h"
#include "lookup/LookupTables.h"

#include <QVarLengthArray>

#include <punycode.h>

#include <algorithm>
#include <vector>

namespace kelvarn {

namespace {

constexpr qsizetype MaxDomainLength = 253;
constexpr qsizetype MaxLabelLength = 63;

bool isLabelSeparator(QChar c) {
    return c == u'.' || c == u'\u3002' || c == u'\uFF0E' || c == u'\uFF61';
}

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

bool isLdhCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

QString punycodeLabel(const QString& lowerLabel) {
    const QList<uint> codePoints = lowerLabel.toUcs4();
    // The encoding is "xn--" and at least one character per code point, so a label this long
    // breaks the total length whatever it encodes to; encoding it would cost the square of its
    // length, so its exact length is not worked out.
    if (codePoints.size() + 4 > MaxDomainLength)
        throw DomainFormatError(QStringLiteral("Domain too long: more than %1 characters (max 253)")
                                    .arg(MaxDomainLength));
    std::vector<char> output(static_cast<size_t>(codePoints.size()) * 8 + 64);
    size_t outputLength = output.size();
    const int status = punycode_encode(static_cast<size_t>(codePoints.size()), codePoints.data(),
                                       nullptr, &outputLength, output.data());
    if (status != PUNYCODE_SUCCESS)
        throw DomainFormatError(
            QString::fromUtf8(punycode_strerror(static_cast<Punycode_status>(status))));
    return QStringLiteral("xn--") +
           QString::fromLatin1(output.data(), static_cast<qsizetype>(outputLength));
}

qsizetype longestLength(const QSet<QString>& texts) {
    qsizetype longest = 0;
    for (const QString& text : texts)
        longest = std::max(longest, text.size());
    return longest;
}

// The first rule a non-empty ASCII label breaks, as the error message; empty when it is valid.
QString labelProblem(QStringView label) {
    if (label.size() > MaxLabelLength)
        return QStringLiteral("Label too long: %1 characters (max 63)").arg(label.size());
    if (label.startsWith(u'-') || label.endsWith(u'-'))
        return QStringLiteral("Label cannot start or end with a hyphen: %1").arg(label);
    if (label.size() >= 4 && label[2] == u'-' && label[3] == u'-' && !label.startsWith(u"xn--"))
        return QStringLiteral("Label cannot have hyphens in 3rd and 4th positions: %1").arg(label);
    for (const QChar c : label) {
        if (!isLdhCharacter(c))
            return QStringLiteral("Label contains invalid characters: %1").arg(label);
    }
    return {};
}

} // namespace

QString normalizeDomainInput(QStringView input) {
    QString text = input.trimmed().toString();
    // A Chinese input method types full stops and full-width Latin letters and digits; these fold
    // to ASCII as IDNA's mapping (UTS #46) folds them.
    for (QChar& c : text) {
        if (isLabelSeparator(c))
            c = u'.';
        else if (c >= u'\uFF01' && c <= u'\uFF5E')
            c = QChar(c.unicode() - 0xFF01 + 0x21);
    }
    text = text.toLower();
    if (text.startsWith(u"http://"))
        text.remove(0, 7);
    else if (text.startsWith(u"https://"))
        text.remove(0, 8);
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0)
        text.truncate(slash);
    return text;
}

QString suffixOf(QStringView domain) {
    return suffixOf(domain, LookupTables::current()->knownSuffixes);
}

QString suffixOf(QStringView domain, const QSet<QString>& knownSuffixes) {
    const QString lower = domain.toString().toLower();
    // The labels joined again without the empty pieces; every candidate is a tail of it that
    // starts at a label.
    QString joined;
    QVarLengthArray<qsizetype, 8> labelStarts;
    for (const QStringView piece : QStringView(lower).split(u'.', Qt::SkipEmptyParts)) {
        if (!joined.isEmpty())
            joined += u'.';
        labelStarts.append(joined.size());
        joined += piece;
    }
    if (labelStarts.isEmpty())
        return {};
    // Hashing every tail of a name of many labels costs the square of its length; a tail longer
    // than every known suffix cannot be one, so such names look up only the tails that can.
    const qsizetype longestCandidate =
        joined.size() <= MaxDomainLength ? joined.size() : longestLength(knownSuffixes);
    for (const qsizetype start : labelStarts) {
        const qsizetype length = joined.size() - start;
        if (length <= longestCandidate &&
            knownSuffixes.contains(QString::fromRawData(joined.constData() + start, length)))
            return joined.mid(start);
    }
    return joined.mid(labelStarts.back());
}

QString toAsciiDomain(QStringView domain) {
    QStringList labels;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= domain.size(); ++i) {
        if (i == domain.size() || isLabelSeparator(domain[i])) {
            const QString label = domain.mid(start, i - start).toString().toLower();
            labels.append(isAscii(label) ? label : punycodeLabel(label));
            start = i + 1;
        }
    }
    QString ascii = labels.join(u'.');
    if (ascii.size() > MaxDomainLength)
        throw DomainFormatError(
            QStringLiteral("Domain too long: %1 characters (max 253)").arg(ascii.size()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty()) {
            if (i + 1 < labels.size())
                throw DomainFormatError(QStringLiteral("Domain name cannot contain empty labels."));
            continue;
        }
        const QString problem = labelProblem(labels[i]);
        if (!problem.isEmpty())
            throw DomainFormatError(problem);
    }
    return ascii;
}

QString toAsciiDomainOrSelf(const QString& domain) {
    try {
        return toAsciiDomain(domain);
    } catch (const std::exception&) {
        return domain;
    }
}

bool isAcceptedDomain(QStringView domain) {
    return isAcceptedDomain(domain, LookupTables::current()->knownSuffixes);
}

bool isAcceptedDomain(QStringView domain, const QSet<QString>& knownSuffixes) {
    if (domain.isEmpty() || domain.startsWith(u'.') || domain.endsWith(u'.'))
        return false;
    const qsizetype dot = domain.indexOf(u'.');
    if (dot <= 0)
        return false;
    const QStringView name = domain.left(dot);
    // An ASCII name is checked without the conversion, so a generated batch does not raise for
    // every name it rejects.
    QString ascii;
    if (isAscii(name)) {
        ascii = name.toString().toLower();
    } else {
        try {
            ascii = toAsciiDomain(name);
        } catch (const std::exception&) {
            return false;
        }
    }
    if (!labelProblem(ascii).isEmpty())
        return false;
    return knownSuffixes.contains(domain.mid(dot + 1).toString());
}

} // namespace kelvarn
