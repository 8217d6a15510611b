#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

namespace kelvarn {

// Raw input (typed, pasted, imported) to a comparable domain text: trimmed, lower-case, without
// an http(s) scheme and without a path. A port stays. The full stops "。", "．" and "｡" become "."
// and full-width ASCII (U+FF01 to U+FF5E) becomes ASCII; other Unicode letters stay as typed.
QString normalizeDomainInput(QStringView input);

// The longest known suffix of an already normalised domain ("com.cn" for a.com.cn when both
// com.cn and cn are known), else its last label, else the empty text. Raw input goes through
// normalizeDomainInput first. The first form reads the installed LookupTables; the second form
// takes the known set, for loops over many names.
QString suffixOf(QStringView domain);
QString suffixOf(QStringView domain, const QSet<QString>& knownSuffixes);

// The ASCII (Punycode) form that WHOIS and RDAP servers expect; raises DomainFormatError when
// the result breaks a length or character rule.
QString toAsciiDomain(QStringView domain);

// toAsciiDomain, or the input unchanged when it is rejected: servers get invalid names as typed.
QString toAsciiDomainOrSelf(const QString& domain);

// One valid label plus a known suffix (generated names only; typed names are not checked).
bool isAcceptedDomain(QStringView domain);
bool isAcceptedDomain(QStringView domain, const QSet<QString>& knownSuffixes);

} // namespace kelvarn
