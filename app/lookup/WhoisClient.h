#pragma once

#include "lookup/WhoisReply.h"
#include "lookup/WhoisServerAddress.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// Asks a WHOIS server (RFC 3912) about one domain: sends its ASCII form and CR LF, returns the
// decoded reply, or the reason there is none (the socket's error text, or "content empty").
// The reply may be cut off by the 5-second reply time-out or the 1 MiB limit.
// The server is a server text as settings write it ("host" or "host:port").
QCoro::Task<WhoisReply> whoisQuery(QString server, QString domain);
QCoro::Task<WhoisReply> whoisQuery(WhoisServerAddress server, QString domain);

} // namespace kelvarn
