#pragma once

#include <QString>

namespace kelvarn {

// The servers to offer for a suffix the user adds: its registry's WHOIS host and RDAP base URL.
struct SuffixServerSuggestion {
    QString whoisServer; // empty when the registry has none
    QString rdapBase;    // empty when the registry has none
};

// For suffix (any case, with or without a leading dot, Unicode or ASCII form): the built-in
// servers where the built-in tables have them, else those of the all-TLD table, else, for a
// suffix of more than one label (co.uk), those of its last label.
SuffixServerSuggestion suggestSuffixServers(const QString& suffix);

} // namespace kelvarn
