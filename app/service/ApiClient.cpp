/*
 * Sends backend requests through the shared network access and turns each reply into an
 * ApiEnvelope. requestFor builds every request from the base address, the path and an optional
 * form-encoded query. It adds the user-agent headers, a closed connection, no HTTP/2 and a limited
 * redirect count. finish then reads the body within a deadline and size cap, and passes status,
 * content type and body to parseEnvelope. Transport problems surface only as ApiTransportError.
 */
#include "service/ApiClient.h"

#include "BuildConfig.h"
#include "lookup/NetworkAccess.h"
#include "service/BoundedReply.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace kelvarn {
namespace {

using namespace std::chrono_literals;

constexpr int maxRedirects = 5;
// No backend reply comes near this; the sensitive-word dictionary is the largest by far.
constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;
constexpr std::chrono::milliseconds defaultDeadline = 30s;
constexpr std::chrono::milliseconds uploadDeadline = 120s;

QNetworkRequest requestFor(const QString& path, const QByteArray& query = {}) {
    QUrl url(ApiClient::baseAddress() + path);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    QNetworkRequest request(url);
    const auto headers = userAgentHeader();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toLatin1(), it.value().toUtf8());
    // Each request gets a connection of its own, closed once the reply has been read; HTTP/2
    // would share one connection between requests to the same host.
    request.setRawHeader("Connection", "close");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    return request;
}

// deleteLater defers deletion to the event loop, so the reply is not destroyed while Qt may still
// be delivering its signals.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// The reply's error text. A refused connection always names itself in English as well: callers
// recognise it by that text, and the application's Chinese translation of Qt would hide it.
QString transportErrorText(const QNetworkReply& reply) {
    const QString text = reply.errorString();
    const QString refused = QStringLiteral("Connection refused");
    // For a refused connection whose translated text is X, the result is "Connection refused (X)".
    // Any other error, or a text that already holds the phrase, passes unchanged.
    if (reply.error() != QNetworkReply::ConnectionRefusedError || text.contains(refused))
        return text;
    return refused + QStringLiteral(" (") + text + QLatin1Char(')');
}

QCoro::Task<ApiEnvelope> finish(QNetworkReply* rawReply, std::chrono::milliseconds deadline) {
    // Owning the reply from the first line schedules its deletion on every exit, whether thrown or
    // returned.
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(rawReply);
    QByteArray body;
    try {
        auto reading = readBounded(reply.get(), {deadline, maxReplyBytes});
        body = co_await std::move(reading);
    } catch (const ReplyLimitError& error) {
        // A passed deadline or an oversize body is rethrown as a transport error, the one type
        // callers are told to expect.
        throw ApiTransportError(error.what());
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no response arrived at all, so the reply's error text becomes the
    // transport error.
    if (!status.isValid())
        throw ApiTransportError(transportErrorText(*reply).toStdString());
    co_return parseEnvelope(HttpReply{status.toInt(), reply->rawHeader("Content-Type"), body});
}

} // namespace

QString ApiClient::baseAddress() {
    // A release talks to its own backend only, whatever the environment says.
    QString base = build::releaseBuild ? QString() : qEnvironmentVariable("KELVARN_API_BASE");
    if (base.isEmpty())
        base = QString::fromUtf8(build::apiBase);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QByteArray ApiClient::formEncode(const ApiParams& params) {
    QByteArray encoded;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!encoded.isEmpty())
            encoded += '&';
        // Space is kept out of percent-encoding and then turned into "+", and "*" stays literal.
        // For example, "a b*&" encodes as "a+b*%26".
        encoded += it.key().toUtf8().toPercentEncoding("*-._ ").replace(' ', '+');
        encoded += '=';
        encoded += it.value().toUtf8().toPercentEncoding("*-._ ").replace(' ', '+');
    }
    return encoded;
}

QCoro::Task<ApiEnvelope> ApiClient::postForm(QString path, ApiParams params) {
    QNetworkRequest request = requestFor(path);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    co_return co_await finish(
        sharedNetworkAccess().post(request, formEncode(signParameters(params))), defaultDeadline);
}

QCoro::Task<ApiEnvelope> ApiClient::getQuery(QString path, ApiParams params,
                                             std::chrono::milliseconds deadline) {
    const QNetworkRequest request = requestFor(path, formEncode(signParameters(params)));
    // A zero or negative deadline falls back to the 30-second default.
    co_return co_await finish(sharedNetworkAccess().get(request),
                              deadline.count() > 0 ? deadline : defaultDeadline);
}

QCoro::Task<ApiEnvelope> ApiClient::uploadFile(QString path, QString localPath) {
    auto file = std::make_unique<QFile>(localPath);
    // The file is opened before anything is built, so an unreadable file fails without a request
    // being sent.
    if (!file->open(QIODevice::ReadOnly))
        throw ApiTransportError(file->errorString().toStdString());

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const ApiParams fields = signParameters({});
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        part.setBody(it.value().toUtf8());
        multiPart->append(part);
    }
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentTypeHeader,
                       QByteArrayLiteral("application/octet-stream"));
    QString fileName = QFileInfo(localPath).fileName();
    // A quote would end the quoted filename early; "a\"b.png" is sent as "a_b.png".
    fileName.replace(QLatin1Char('"'), QLatin1Char('_'));
    filePart.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"uploadImg\"; filename=\"%1\"").arg(fileName));
    // The part streams the file from disk; the multipart object owns both.
    filePart.setBodyDevice(file.get());
    // The file now belongs to the multipart object, and the multipart object is given to the reply
    // below. The reply's deferred deletion in finish therefore frees all three.
    file.release()->setParent(multiPart);
    multiPart->append(filePart);

    QNetworkReply* reply = sharedNetworkAccess().post(requestFor(path), multiPart);
    multiPart->setParent(reply);
    co_return co_await finish(reply, uploadDeadline);
}

} // namespace kelvarn
