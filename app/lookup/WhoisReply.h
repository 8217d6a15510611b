#pragma once

#include <QString>

namespace kelvarn {

// The outcome of one WHOIS exchange: the reply text, or the description of why there is none.
struct WhoisReply {
    QString text;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

} // namespace kelvarn
