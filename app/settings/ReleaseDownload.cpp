#include "settings/ReleaseDownload.h"

#include "lookup/NetworkAccess.h"
#include "settings/UpdateFailure.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace kelvarn {

QCoro::Task<void> downloadToFile(QUrl url, QString filePath,
                                 std::function<void(double fraction)> onProgress) {
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failUpdate(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()));

    QNetworkRequest request(url);
    // A redirect may never leave https for plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    std::unique_ptr<QNetworkReply> reply(sharedNetworkAccess().get(request));

    qint64 received = 0;
    QString writeError;
    auto drain = [&] {
        const QByteArray block = reply->readAll();
        if (!writeError.isEmpty())
            return;
        if (file.write(block) != block.size()) {
            writeError = file.errorString();
            reply->abort();
            return;
        }
        received += block.size();
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0)
            onProgress(static_cast<double>(received) / static_cast<double>(total));
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &file, drain);
    co_await qCoro(reply.get()).waitForFinished();
    if (reply->bytesAvailable() > 0)
        drain();

    if (!writeError.isEmpty())
        failUpdate(QStringLiteral("cannot write %1: %2").arg(filePath, writeError));
    if (reply->error() != QNetworkReply::NoError)
        failUpdate(reply->errorString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        failUpdate(QStringLiteral("HTTP %1").arg(status));
    if (!file.flush())
        failUpdate(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()));
}

} // namespace kelvarn
