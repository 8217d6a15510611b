#pragma once

#include "lookup/WhoisReply.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// Asks a WHOIS server (RFC 3912) about one domain: sends its ASCII form and CR LF, returns the
// decoded reply, or the reason there is none (the socket's error text, or "content empty").
// The reply may be cut off by the 5-second reply time-out or the 1 MiB limit.
QCoro::Task<WhoisReply> whoisQuery(QString server, QString domain);

} // namespace kelvarn
