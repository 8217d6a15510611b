#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarn {

// What the separation worker receives: a copy of the input names and the conditions as the
// screen holds them. Field names follow the request's own keys.
struct SeparationRequest {
    QStringList domains;
    QList<int> classTypes; // NameCategory values; empty means every category passes
    QString excludeChar;   // comma-separated texts the name part must not contain
    int minLength = 1;
    int maxLength = 20;
    QString domainsTld; // comma-separated suffixes; empty (or all unknown) means every suffix
};

} // namespace kelvarn
