/*
 * Sorts the pending suffixes into lookup groups whose SQL filters select pending rows. com and net
 * share one group, suffixes ending in cn share another, and every other suffix gets a group of its
 * own that binds the suffix as its argument. The two shared groups come first. For example, the
 * input net, io, com, io yields com_net (suffixes com, net) and then suffix:io.
 */
#include "query/QueryGroup.h"

#include <algorithm>

namespace kelvarn {

namespace {

QueryGroup comNetGroup() {
    return {QStringLiteral("com_net"),
            QStringLiteral("com/net"),
            QStringLiteral("query_state='pending' AND suffix IN ('com','net')"),
            {},
            {}};
}

// The pattern %cn binds to the LIKE placeholder, so the group's claims reach every pending row
// whose suffix ends in cn.
QueryGroup cnGroup() {
    return {QStringLiteral("cn"),
            QStringLiteral("*cn"),
            QStringLiteral("query_state='pending' AND suffix LIKE ?"),
            {QStringLiteral("%cn")},
            {}};
}

QueryGroup suffixGroup(const QString& suffix) {
    // An empty suffix is labelled unknown, while its key and its bound argument stay empty.
    return {QStringLiteral("suffix:") + suffix,
            suffix.isEmpty() ? QStringLiteral("unknown") : suffix,
            QStringLiteral("query_state='pending' AND suffix=?"),
            {suffix},
            {suffix}};
}

} // namespace

QList<QueryGroup> buildQueryGroups(QStringList pendingSuffixes) {
    // Sorting and then dropping adjacent repeats leaves each suffix once, in ascending order. That
    // order also sets the order of the other groups and of each group's suffixes list.
    std::sort(pendingSuffixes.begin(), pendingSuffixes.end());
    pendingSuffixes.erase(std::unique(pendingSuffixes.begin(), pendingSuffixes.end()),
                          pendingSuffixes.end());

    QStringList comNet;
    QStringList cn;
    QList<QueryGroup> others;
    for (const QString& suffix : pendingSuffixes) {
        if (suffix == u"com" || suffix == u"net")
            comNet.append(suffix);
        else if (suffix.endsWith(u"cn"))
            cn.append(suffix);
        else
            others.append(suffixGroup(suffix));
    }

    QList<QueryGroup> groups;
    if (!comNet.isEmpty()) {
        groups.append(comNetGroup());
        // The shared groups are built with no suffixes, so the ones actually pending are filled in
        // here.
        groups.last().suffixes = comNet;
    }
    if (!cn.isEmpty()) {
        groups.append(cnGroup());
        groups.last().suffixes = cn;
    }
    groups.append(others);
    return groups;
}

} // namespace kelvarn
