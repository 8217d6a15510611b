/*
 * Filters a list of names down to those that split at a known suffix and meet the user's
 * conditions. The known suffixes come from the built-in WHOIS table and are gathered once. The
 * request's category, exclusion, length and suffix settings are packed into Conditions before the
 * loop. Each input is trimmed and lower-cased, skipped if it is empty or already seen, split by
 * separableSplit, and kept when Conditions::passes accepts both its part and its suffix.
 */
#include "separation/SeparateDomains.h"

#include "lookup/DomainName.h"
#include "lookup/LookupTables.h"
#include "separation/NameCategory.h"
#include "separation/SeparableName.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace kelvarn {

namespace {

const QSet<QString>& builtInKnownSuffixes() {
    // The function-local static is built on the first call only; every later call shares the same
    // set.
    static const QSet<QString> known = [] {
        QSet<QString> set;
        for (const SuffixServer& row : builtInWhoisServers())
            set.insert(row.suffix);
        return set;
    }();
    return known;
}

// Comma-separated pieces, trimmed, without empty pieces or repeats. Only the ASCII comma
// separates: a full-width comma is part of a piece.
QStringList commaPieces(const QString& text) {
    QStringList pieces;
    for (const QStringView piece : QStringView(text).split(u',')) {
        const QString trimmed = piece.trimmed().toString();
        if (!trimmed.isEmpty() && !pieces.contains(trimmed))
            pieces.append(trimmed);
    }
    return pieces;
}

QSet<QString> chosenSuffixes(const QString& domainsTld, const QSet<QString>& known) {
    QSet<QString> chosen;
    for (QString piece : commaPieces(domainsTld)) {
        piece = piece.toLower();
        qsizetype dots = 0;
        // Strips any leading dots, so the view's ".com" and a typed "com" both become "com" before
        // the lookup in known.
        while (dots < piece.size() && piece.at(dots) == u'.')
            ++dots;
        piece.remove(0, dots);
        // Suffixes not in known are dropped. If none remain, the set is empty and passes() applies
        // no suffix filter at all.
        if (known.contains(piece))
            chosen.insert(piece);
    }
    return chosen;
}

bool isAsciiAlphanumeric(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

qsizetype codePointCount(QStringView text) {
    // Skips low surrogates, so a surrogate pair counts as one character; the length bounds are
    // applied to characters, not UTF-16 units.
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); });
}

struct SplitName {
    QStringView part; // left of the suffix, without the dot
    QString suffix;   // the longest known suffix
};

// The name split at its longest known suffix, or nothing when the name cannot be separated.
std::optional<SplitName> separableSplit(QStringView name, const QSet<QString>& known) {
    if (!hasSeparableShape(name))
        return std::nullopt;
    QString suffix = suffixOf(name, known);
    // The suffix must itself be known and must leave at least one character before its dot. For
    // example, "com" with suffix "com" has size 3 <= 4 and is rejected.
    if (!known.contains(suffix) || name.size() <= suffix.size() + 1)
        return std::nullopt;
    const QStringView part = name.left(name.size() - suffix.size() - 1);
    // Under "cn", a part with "--" anywhere is rejected, even one that starts with "xn--".
    if (suffix == u"cn" && part.contains(u"--"))
        return std::nullopt;
    // Hyphens in the third and fourth place mark encoded labels; only "xn--" is a real one.
    const bool encodedLooking = part.size() >= 4 && isAsciiAlphanumeric(part[0]) &&
                                isAsciiAlphanumeric(part[1]) && part.mid(2, 2) == u"--";
    if (encodedLooking && !part.startsWith(u"xn--"))
        return std::nullopt;
    // A part that starts or ends with a hyphen cannot be separated.
    if (part.startsWith(u'-') || part.endsWith(u'-'))
        return std::nullopt;
    return SplitName{part, std::move(suffix)};
}

struct Conditions {
    QSet<int> categories;
    QStringList excluded;
    int minLength;
    int maxLength;
    QSet<QString> suffixes;

    bool categoryPasses(QStringView part) const {
        // No chosen category accepts every part. ConsonantsOnly needs its own test because
        // nameCategory never returns it: "bcd" is Letters, yet it passes when only category 5 is
        // chosen.
        if (categories.isEmpty() || categories.contains(static_cast<int>(nameCategory(part))))
            return true;
        return categories.contains(static_cast<int>(NameCategory::ConsonantsOnly)) &&
               isConsonantsOnly(part);
    }

    bool passes(QStringView part, const QString& suffix) const {
        if (!suffixes.isEmpty() && !suffixes.contains(suffix))
            return false;
        // The minimum and maximum are inclusive.
        const qsizetype length = codePointCount(part);
        if (length < minLength || length > maxLength || !categoryPasses(part))
            return false;
        for (const QString& text : excluded) {
            // Plain substring match: with the excluded pieces "0" and "4", "1024" is rejected.
            if (part.contains(text))
                return false;
        }
        return true;
    }
};

} // namespace

QStringList separateDomains(const SeparationRequest& request) {
    const QSet<QString>& known = builtInKnownSuffixes();
    const Conditions conditions{
        QSet<int>(request.classTypes.begin(), request.classTypes.end()),
        commaPieces(request.excludeChar.trimmed().toLower()),
        request.minLength,
        request.maxLength,
        chosenSuffixes(request.domainsTld, known),
    };
    QStringList result;
    QSet<QString> seen;
    seen.reserve(request.domains.size());
    for (const QString& input : request.domains) {
        const QString name = input.trimmed().toLower();
        // Duplicates are judged on the trimmed, lower-cased form, so " ABC.com" and "abc.com"
        // count once, and the first one keeps its place.
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        const std::optional<SplitName> split = separableSplit(name, known);
        if (split && conditions.passes(split->part, split->suffix))
            result.append(name);
    }
    return result;
}

} // namespace kelvarn
