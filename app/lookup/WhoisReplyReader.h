#pragma once

#include "lookup/LookupResult.h"

#include <QByteArray>
#include <QString>

namespace kelvarn {

// The text of a WHOIS reply as received: UTF-8, malformed sequences read as U+FFFD, nothing
// trimmed; a reply in one of the registries' legacy encodings is decoded from that encoding.
QString decodeWhoisReply(const QByteArray& bytes);

// What a WHOIS reply says about a domain under suffix: its status, the fields when registered,
// the shortened raw text and whether the lookup reached a usable answer. Where the fixed phrases
// give no answer, the registry's own texts and layout decide. No I/O.
LookupResult readWhoisReply(const QString& reply, const QString& suffix);

} // namespace kelvarn
