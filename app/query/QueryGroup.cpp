#include "query/QueryGroup.h"

#include <algorithm>

namespace kelvarn {

namespace {

QueryGroup comNetGroup() {
    return {QStringLiteral("com_net"),
            QStringLiteral("com/net"),
            QStringLiteral("query_state='pending' AND suffix IN ('com','net')"),
            {}};
}

QueryGroup cnGroup() {
    return {QStringLiteral("cn"),
            QStringLiteral("*cn"),
            QStringLiteral("query_state='pending' AND suffix LIKE ?"),
            {QStringLiteral("%cn")}};
}

QueryGroup suffixGroup(const QString& suffix) {
    return {QStringLiteral("suffix:") + suffix,
            suffix.isEmpty() ? QStringLiteral("unknown") : suffix,
            QStringLiteral("query_state='pending' AND suffix=?"),
            {suffix}};
}

} // namespace

QList<QueryGroup> buildQueryGroups(QStringList pendingSuffixes) {
    std::sort(pendingSuffixes.begin(), pendingSuffixes.end());
    pendingSuffixes.erase(std::unique(pendingSuffixes.begin(), pendingSuffixes.end()),
                          pendingSuffixes.end());

    bool hasComNet = false;
    bool hasCn = false;
    QList<QueryGroup> others;
    for (const QString& suffix : pendingSuffixes) {
        if (suffix == u"com" || suffix == u"net")
            hasComNet = true;
        else if (suffix.endsWith(u"cn"))
            hasCn = true;
        else
            others.append(suffixGroup(suffix));
    }

    QList<QueryGroup> groups;
    if (hasComNet)
        groups.append(comNetGroup());
    if (hasCn)
        groups.append(cnGroup());
    groups.append(others);
    return groups;
}

} // namespace kelvarn
