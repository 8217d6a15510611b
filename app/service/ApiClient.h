#pragma once

#include "service/ApiEnvelope.h"
#include "service/EnvelopeParser.h"
#include "service/RequestSigner.h"
#include "service/UserAgent.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <stdexcept>

namespace kelvarn {

// A request that never produced a whole HTTP reply (refused, unreachable, TLS failure, deadline
// passed, reply too large).
// Endpoint operations catch it and turn it into a failure reply with their own prefix.
class ApiTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one way to the backend: signs the parameters, sends them with the user-agent header to
// the base address + path, and normalises whatever comes back. HTTP error statuses and
// unreadable bodies come back as failure replies; only transport failures throw.
class ApiClient {
public:
    ApiClient() = delete;

    // The build constant, or in a developer build the KELVARN_API_BASE environment variable when
    // set (read at each request so that tests and the local run can point the client at the
    // stand-in backend). A release build ignores the variable.
    static QString baseAddress();

    static QCoro::Task<ApiEnvelope> postForm(QString path, ApiParams params);
    // Every request ends by an overall deadline (30 s, 2 minutes for an upload; 0 here keeps the
    // default) and its reply may not exceed a size cap: a slow or endless reply becomes a
    // transport failure instead of a call that never returns.
    static QCoro::Task<ApiEnvelope> getQuery(QString path, ApiParams params,
                                             std::chrono::milliseconds deadline = {});
    static QCoro::Task<ApiEnvelope> uploadFile(QString path, QString localPath);

    // application/x-www-form-urlencoded in UTF-8, as HTML forms encode it.
    static QByteArray formEncode(const ApiParams& params);
};

} // namespace kelvarn
