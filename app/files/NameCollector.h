#pragma once

#include <QSet>
#include <QStringList>
#include <QStringView>

namespace kelvarn {

// Gathers the names of an imported list: trimmed, non-empty, each once at its first position,
// and in domain mode only texts with a dot.
class NameCollector {
public:
    explicit NameCollector(bool domainMode)
        : domainMode_(domainMode) {}

    void add(QStringView text);
    QStringList take() { return std::move(names_); }

private:
    bool domainMode_;
    QStringList names_;
    QSet<QString> seen_;
};

} // namespace kelvarn
