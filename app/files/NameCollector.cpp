/*
 * Trims each text, drops it when empty or, in domain mode, when it has no dot, and appends it only
 * if the seen set lacks it.
 */
#include "files/NameCollector.h"

namespace kelvarn {

void NameCollector::add(QStringView text) {
    const QStringView name = text.trimmed();
    if (name.isEmpty() || (domainMode_ && !name.contains(u'.')))
        return;
    QString copy = name.toString();
    if (seen_.contains(copy))
        return;
    seen_.insert(copy);
    names_.append(std::move(copy));
}

} // namespace kelvarn
