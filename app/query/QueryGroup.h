#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarn {

// A set of pending rows whose lookups are scheduled together, so that one slow or rate-limiting
// registry cannot starve the others: com and net share a group, every suffix ending in "cn"
// shares one, and each other suffix has its own.
struct QueryGroup {
    QString key;
    QString label;
    QString whereClause;
    QStringList arguments;
    // The pending suffixes it covers, in ascending order.
    QStringList suffixes;
};

// The groups for the suffixes of the pending rows (in any order): "com_net" first, then "cn",
// then one group per other suffix in ascending order.
QList<QueryGroup> buildQueryGroups(QStringList pendingSuffixes);

} // namespace kelvarn
