#include "lookup/UrlRemoval.h"

#include "lookup/EcmaScriptSpace.h"

namespace kelvarn {

namespace {

// The length of "http://" or "https://" at `at`, else 0.
qsizetype schemeLength(QStringView text, qsizetype at) {
    const QStringView rest = text.mid(at);
    if (rest.startsWith(u"http://"))
        return 7;
    if (rest.startsWith(u"https://"))
        return 8;
    return 0;
}

// The end of a URL in `open` … `close` starting at `at`, or -1. `lastClose` is the last
// `close` of the text: when the URL starts after it the search stops at once, and otherwise it
// finds a `close` whose match then covers everything searched.
qsizetype bracketedUrlEnd(QStringView text, qsizetype at, QChar open, QChar close,
                          qsizetype lastClose) {
    if (text[at] != open)
        return -1;
    qsizetype schemeAt = at + 1;
    while (schemeAt < text.size() && isEcmaScriptSpace(text[schemeAt]))
        ++schemeAt;
    const qsizetype scheme = schemeLength(text, schemeAt);
    if (scheme == 0)
        return -1;
    const qsizetype urlAt = schemeAt + scheme;
    if (urlAt > lastClose)
        return -1;
    const qsizetype closeAt = text.indexOf(close, urlAt);
    return closeAt > urlAt ? closeAt + 1 : -1;
}

qsizetype bareUrlEnd(QStringView text, qsizetype at) {
    const qsizetype scheme = schemeLength(text, at);
    if (scheme == 0)
        return -1;
    qsizetype end = at + scheme;
    while (end < text.size() && !isEcmaScriptSpace(text[end]))
        ++end;
    return end > at + scheme ? end : -1;
}

} // namespace

QString withoutUrls(QStringView text) {
    const qsizetype lastParenthesis = text.lastIndexOf(u')');
    const qsizetype lastBracket = text.lastIndexOf(u']');
    QString kept;
    kept.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = bracketedUrlEnd(text, at, u'(', u')', lastParenthesis);
        if (end < 0)
            end = bracketedUrlEnd(text, at, u'[', u']', lastBracket);
        if (end < 0)
            end = bareUrlEnd(text, at);
        if (end < 0)
            kept += text[at++];
        else
            at = end;
    }
    return kept;
}

} // namespace kelvarn
