#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <stdexcept>

class QNetworkReply;

namespace kelvarn {

// How long one HTTP exchange may take as a whole and how large its body may grow. A peer that
// trickles bytes forever defeats an inactivity time-out, and one that sends without end would
// fill memory or the disk; these limits end both.
struct ReplyLimits {
    std::chrono::milliseconds deadline{0}; // 0: no overall deadline
    qint64 maxBodyBytes = 0;               // 0: no size limit
};

// The reply was aborted because it overran its deadline or its size limit.
class ReplyLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Awaits the reply to its end and hands each block of its body to consume, which returns false to
// stop the transfer (the reply is then aborted and the caller reports its own reason). Throws
// ReplyLimitError when a limit is overrun. The caller keeps ownership of the reply.
QCoro::Task<void> receiveBounded(QNetworkReply* reply, ReplyLimits limits,
                                 std::function<bool(const QByteArray& block)> consume);

// The whole body of a reply within its limits.
QCoro::Task<QByteArray> readBounded(QNetworkReply* reply, ReplyLimits limits);

} // namespace kelvarn
