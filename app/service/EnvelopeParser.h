#pragma once

#include "service/ApiEnvelope.h"

#include <QByteArray>

namespace kelvarn {

// What the transport hands to the normaliser: no I/O happens past this point.
struct HttpReply {
    int status = 0;
    QByteArray contentType; // the Content-Type header as received, empty when absent
    QByteArray body;
};

// Turns any HTTP reply into the normalised reply: the service's own object when the wire
// envelope succeeded with an object payload, a wrapped list or text, or a failure with a code
// and a message. Never throws.
ApiEnvelope parseEnvelope(const HttpReply& reply);

} // namespace kelvarn
