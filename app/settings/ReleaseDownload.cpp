/*
 * Downloads release files with a shared request setup. startDownload allows up to five redirects
 * that never go from https to http, and sets a one-minute stall timeout. failUnlessComplete turns
 * a network error or a non-2xx status into a failUpdate call. downloadToFile streams blocks into a
 * file through receiveBounded, while downloadSmallFile reads a whole body under a fixed deadline.
 */
#include "settings/ReleaseDownload.h"

#include "lookup/NetworkAccess.h"
#include "service/BoundedReply.h"
#include "settings/UpdateFailure.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <chrono>
#include <memory>

namespace kelvarn {

namespace {

using namespace std::chrono_literals;

// Far above any release of this program; a server that sends more is not sending a release.
constexpr qint64 maxArchiveBytes = 512LL * 1024 * 1024;
constexpr auto stallTimeout = 60s;
constexpr auto smallFileDeadline = 30s;

std::unique_ptr<QNetworkReply> startDownload(const QUrl& url) {
    QNetworkRequest request(url);
    // A redirect may never leave https for plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The transfer timeout fires after this long without data rather than on total time, so a
    // large archive on a slow line can still finish.
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(stallTimeout).count()));
    return std::unique_ptr<QNetworkReply>(sharedNetworkAccess().get(request));
}

void failUnlessComplete(const QNetworkReply& reply) {
    if (reply.error() != QNetworkReply::NoError)
        failUpdate(reply.errorString());
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        failUpdate(QStringLiteral("HTTP %1").arg(status));
}

} // namespace

QCoro::Task<void> downloadToFile(QUrl url, QString filePath,
                                 std::function<void(double fraction)> onProgress) {
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failUpdate(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()));
    const std::unique_ptr<QNetworkReply> reply = startDownload(url);

    qint64 received = 0;
    QString writeError;
    // A short write saves the file's error text and returns false; that text is raised after the
    // await.
    auto store = [&](const QByteArray& block) {
        if (file.write(block) != block.size()) {
            writeError = file.errorString();
            return false;
        }
        received += block.size();
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // Progress is reported only when Content-Length is known; for example, 25 MiB received of
        // 100 MiB gives 0.25.
        if (total > 0)
            onProgress(static_cast<double>(received) / static_cast<double>(total));
        return true;
    };
    // A ReplyLimitError is a std::runtime_error carrying the text the user sees, as failUpdate's.
    auto receiving = receiveBounded(reply.get(), {{}, maxArchiveBytes}, std::move(store));
    // The limits passed above leave the deadline empty and set only the byte cap, which matches
    // the header's promise of no overall deadline.
    co_await std::move(receiving);

    // The write error is checked before the reply, so a disk problem is reported in preference to
    // a status.
    if (!writeError.isEmpty())
        failUpdate(QStringLiteral("cannot write %1: %2").arg(filePath, writeError));
    failUnlessComplete(*reply);
    // The QFile closes when it goes out of scope, whether this returns or throws.
    if (!file.flush())
        failUpdate(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()));
}

QCoro::Task<QByteArray> downloadSmallFile(QUrl url, qint64 maxBytes) {
    const std::unique_ptr<QNetworkReply> reply = startDownload(url);
    auto reading = readBounded(reply.get(), {smallFileDeadline, maxBytes});
    QByteArray body = co_await std::move(reading);
    failUnlessComplete(*reply);
    co_return body;
}

} // namespace kelvarn
