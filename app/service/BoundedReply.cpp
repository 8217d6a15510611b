/*
 * Reads an HTTP reply's body under an overall deadline and a total size cap. receiveBounded puts
 * the reply, the limits and the block consumer into a shared Transfer. It drains each readyRead
 * into that Transfer and arms a single-shot timer whose timeout aborts the reply. Once the reply
 * finishes, it drains one last time and throws ReplyLimitError if either limit was overrun.
 * readBounded builds on it by appending every block to one shared buffer.
 */
#include "service/BoundedReply.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QString>
#include <QTimer>

#include <memory>

namespace kelvarn {

namespace {

// What the reply's signal handlers share with the awaiting coroutine; held apart from the
// coroutine's frame so that the handlers never reach into it.
struct Transfer {
    QNetworkReply* reply = nullptr;
    ReplyLimits limits;
    std::function<bool(const QByteArray&)> consume;
    qint64 received = 0;
    bool stopped = false;
    QString overrun;

    // The buffered data is read even after a stop or an overrun, so the reply's buffer is emptied,
    // but nothing more is counted or passed on. Example: with maxBodyBytes 100, blocks of 60 and
    // 50 make received 110, so the second block is never consumed and the reply is aborted.
    void drain() {
        const QByteArray block = reply->isOpen() ? reply->readAll() : QByteArray();
        if (stopped || !overrun.isEmpty() || block.isEmpty())
            return;
        received += block.size();
        if (limits.maxBodyBytes > 0 && received > limits.maxBodyBytes) {
            overrun = QStringLiteral("回复超过 %1 字节").arg(limits.maxBodyBytes);
            reply->abort();
            return;
        }
        if (!consume(block)) {
            stopped = true;
            reply->abort();
        }
    }

    void passDeadline() {
        overrun = QStringLiteral("请求超时 (%1 毫秒)").arg(limits.deadline.count());
        reply->abort();
    }
};

} // namespace

QCoro::Task<void> receiveBounded(QNetworkReply* reply, ReplyLimits limits,
                                 std::function<bool(const QByteArray& block)> consume) {
    // Shared ownership keeps the state alive for the lambdas connected to the reply, independent
    // of this coroutine's frame.
    const auto transfer = std::make_shared<Transfer>();
    transfer->reply = reply;
    transfer->limits = limits;
    transfer->consume = std::move(consume);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [transfer] { transfer->passDeadline(); });
    if (limits.deadline.count() > 0)
        deadline.start(limits.deadline);
    const auto reading = QObject::connect(reply, &QNetworkReply::readyRead, reply,
                                          [transfer] { transfer->drain(); });
    // A reply that has already finished emits no signal to wait for; the final drain below still
    // reads its body.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    QObject::disconnect(reading);
    deadline.stop();
    transfer->drain();
    if (!transfer->overrun.isEmpty())
        throw ReplyLimitError(transfer->overrun.toStdString());
}

QCoro::Task<QByteArray> readBounded(QNetworkReply* reply, ReplyLimits limits) {
    auto body = std::make_shared<QByteArray>();
    auto append = [body](const QByteArray& block) {
        *body += block;
        return true;
    };
    auto receiving = receiveBounded(reply, limits, std::move(append));
    co_await std::move(receiving);
    co_return *body;
}

} // namespace kelvarn
