#pragma once

#include <QString>

namespace kelvarn {

// One configured suffix of a workspace. The lookup engine reads suffix, whoisServer and rdapUrl;
// the other fields belong to the suffix configuration screens and are carried along unchanged.
struct SuffixSetting {
    QString suffix; // with a leading dot, e.g. ".com"
    QString whoisServer;
    QString rdapUrl;
    bool enabled = true;
    bool isDefault = false;
    bool isCommon = false;
    int sort = 0;

    friend bool operator==(const SuffixSetting&, const SuffixSetting&) = default;
};

} // namespace kelvarn
