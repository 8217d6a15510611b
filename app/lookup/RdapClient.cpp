#include "lookup/RdapClient.h"

#include "lookup/DomainName.h"
#include "lookup/LookupTables.h"
#include "lookup/RdapClientPool.h"
#include "lookup/RdapReplyReader.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace kelvarn {

namespace {

constexpr int StepTimeoutMs = 5000;
// Connection, response head and body each get one step's time; a peer that trickles bytes to
// keep every step alive is cut off when all three are used up.
constexpr int WholeRequestTimeoutMs = 3 * StepTimeoutMs;
constexpr qint64 MaxBodyBytes = 1024 * 1024;

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QString error; // set when there is no usable HTTP answer
};

QCoro::Task<HttpAnswer> getRdap(const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("accept", "application/rdap+json, application/json");
    // A sweep touches each registry's service once per name: no connection is kept open
    // between lookups. HTTP/2 has no per-request close, so the request stays on HTTP/1.1.
    request.setRawHeader("Connection", "close");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(StepTimeoutMs);
    // The limits run from here, so the request must leave now rather than wait in a queue.
    const RdapClientPool::Lease connection = RdapClientPool::lease(url);
    const std::unique_ptr<QNetworkReply> reply(connection.client().get(request));

    bool tooLarge = false;
    bool overdue = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (reply->bytesAvailable() > MaxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        overdue = true;
        reply->abort();
    });
    deadline.start(WholeRequestTimeoutMs);
    co_await qCoro(reply.get()).waitForFinished();
    deadline.stop();

    HttpAnswer answer;
    if (tooLarge) {
        answer.error = QStringLiteral("reply larger than 1 MiB");
        co_return answer;
    }
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::OperationCanceledError || overdue) {
        answer.error = QStringLiteral("request timed out");
    } else if (answer.status == 0 ||
               (answer.status < 400 && reply->error() != QNetworkReply::NoError)) {
        answer.error = reply->errorString();
    } else {
        answer.body = reply->readAll();
    }
    co_return answer;
}

void failRdap(LookupResult& result, const QString& previousError, const QString& description) {
    result.success = false;
    result.setStatus(RegStatus::Failed);
    result.error = previousError.isEmpty()
                       ? QStringLiteral("RDAP: ") + description
                       : previousError + QStringLiteral("\nRDAP: ") + description;
}

} // namespace

QCoro::Task<LookupResult> rdapLookup(QString domain, LookupResult result, QString previousError) {
    const auto tables = LookupTables::current();
    const QString base = tables->rdapBase(result.suffix);
    if (base.isEmpty()) {
        result.success = false;
        result.setStatus(tables->whoisServers.contains(result.suffix)
                             ? RegStatus::Failed
                             : RegStatus::UnsupportedSuffix);
        result.error = previousError;
        co_return result;
    }
    QString url = base;
    if (!url.endsWith(u'/'))
        url += u'/';
    url += toAsciiDomainOrSelf(domain);

    // Made apart from the co_await: GCC 12 mishandles temporaries of a co_await expression.
    const QUrl address(url);
    QCoro::Task<HttpAnswer> request = getRdap(address);
    const HttpAnswer answer = co_await std::move(request);
    if (!answer.error.isEmpty()) {
        failRdap(result, previousError, answer.error);
        co_return result;
    }
    result.setRaw(QString::fromUtf8(answer.body));
    if (answer.status >= 400) {
        result.success = false;
        result.setStatus(answer.status == 429 ? RegStatus::RateLimited : RegStatus::Failed);
        co_return result;
    }
    try {
        readRdapReply(answer.body, result);
    } catch (const RdapFormatError& error) {
        failRdap(result, previousError, QString::fromUtf8(error.what()));
        co_return result;
    }
    result.success = RegStatus::isAnswered(result.regStatus);
    co_return result;
}

} // namespace kelvarn
