#include "settings/PromotionPictureCache.h"

#include "lookup/NetworkAccess.h"
#include "service/BoundedReply.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <memory>

namespace kelvarn {

namespace {

constexpr auto downloadDeadline = std::chrono::seconds(8);
// A banner picture is a few hundred kilobytes at most.
constexpr qint64 maxPictureBytes = 5 * 1024 * 1024;
constexpr qint64 maxAgeDays = 3;

// Takes the last dot of the path's final segment, lower-cased: "/img/Banner.PNG" gives ".png",
// while "/img.d/banner" and "/a/b.x" give nothing, the second because the extension is too short,
// so the content type decides.
QString extensionOfPath(const QString& path) {
    const QString fileName = path.section(u'/', -1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString extension = fileName.mid(dot).toLower();
    // Only plain extensions reach the file name, so an address can never steer where it goes.
    static const QRegularExpression plain(QStringLiteral("^\\.[a-z0-9]{3,12}$"));
    return plain.match(extension).hasMatch() ? extension : QString();
}

QString extensionOfContentType(const QString& contentType) {
    // Parameters and case are dropped, so "Image/PNG; charset=x" gives ".png"; an unknown or
    // missing type gives ".img".
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    if (type == u"image/jpeg")
        return QStringLiteral(".jpg");
    if (type == u"image/png")
        return QStringLiteral(".png");
    if (type == u"image/gif")
        return QStringLiteral(".gif");
    if (type == u"image/webp")
        return QStringLiteral(".webp");
    return QStringLiteral(".img");
}

} // namespace

QCoro::Task<std::optional<DownloadedPicture>> downloadPromotionPicture(QString image) {
    // StrictMode rejects an address that has characters a URL may not contain, rather than
    // repairing them.
    const QUrl address(image, QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https") ||
        address.host().isEmpty())
        co_return std::nullopt;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The unique_ptr deletes the reply when the coroutine leaves on any path, including the early
    // returns below.
    std::unique_ptr<QNetworkReply> reply(sharedNetworkAccess().get(request));
    QByteArray body;
    try {
        // readBounded throws ReplyLimitError when the deadline or the byte limit is exceeded; that
        // case yields nothing here instead of propagating.
        auto reading = readBounded(reply.get(), {downloadDeadline, maxPictureBytes});
        body = co_await std::move(reading);
    } catch (const ReplyLimitError&) {
        co_return std::nullopt;
    }
    // A body that arrived in full is still dropped on a transport error or a non-2xx status, so
    // the body of a 404 page is never returned; a reply without a status reads as 0 and also
    // fails.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    co_return DownloadedPicture{body, QString::fromLatin1(reply->rawHeader("Content-Type"))};
}

QCoro::Task<std::optional<QByteArray>> loadPromotionPicture(QString image) {
    image = image.trimmed();
    // Trimmed so that a cached address with spaces around it is still recognised as a file.
    if (image.startsWith(u"file:///")) {
        // Read on a worker so that a slow disk never holds up the window.
        auto read = [path = QUrl(image).toLocalFile()]() -> std::optional<QByteArray> {
            QFile file(path);
            // QFile::size reports 0 for a missing file, so such a file passes the size check and
            // then fails to open.
            if (file.size() > maxPictureBytes || !file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return file.readAll();
        };
        // Awaiting the QFuture resumes this coroutine once the worker finishes and yields its
        // optional.
        co_return co_await QtConcurrent::run(std::move(read));
    }
    const std::optional<DownloadedPicture> picture = co_await downloadPromotionPicture(image);
    if (!picture)
        co_return std::nullopt;
    co_return picture->body;
}

QString PromotionPictureCache::extensionFor(const QUrl& address, const QString& contentType) {
    const QString fromPath = extensionOfPath(address.path());
    return fromPath.isEmpty() ? extensionOfContentType(contentType) : fromPath;
}

void PromotionPictureCache::removeOldPictures(const QDateTime& now) const {
    // For example, a now at noon on the 10th gives a cutoff at noon on the 7th, and a file
    // modified one second earlier than that is removed.
    const QDateTime cutoff = now.addDays(-maxAgeDays);
    // Subdirectories are included, so the folder of every placement is cleaned, hidden files too.
    QDirIterator files(root_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.lastModified() < cutoff)
            QFile::remove(file.filePath());
    }
}

QCoro::Task<PromotionItem> PromotionPictureCache::cache(PromotionItem item, int plat,
                                                        QString version) const {
    const QString image = item.image.trimmed();
    // An item already pointing at a file, or one without a picture, comes back unchanged, so
    // caching an item twice never downloads it again.
    if (image.isEmpty() || image.startsWith(u"file:///"))
        co_return item;
    const std::optional<DownloadedPicture> picture = co_await downloadPromotionPicture(image);
    if (!picture)
        co_return item;

    const QDir folder(QDir(root_).filePath(QString::number(plat)));
    // mkpath creates the placement's folder along with any missing parents; if that fails, the
    // item keeps its web address.
    if (!folder.mkpath(QStringLiteral(".")))
        co_return item;
    // The hash covers plat, version and address, so the same picture under a new version gets a
    // new file, and the same triple overwrites its old file.
    const QString key = QString::number(plat) + u'|' + version + u'|' + image;
    const QString fileName =
        QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()) +
        extensionFor(QUrl(image), picture->contentType);
    QFile file(folder.filePath(fileName));
    // An open that fails, a short write or a failed flush keeps the web address, so the item never
    // points at a file that was not fully written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(picture->body) != picture->body.size() || !file.flush())
        co_return item;
    item.image = QUrl::fromLocalFile(file.fileName()).toString();
    co_return item;
}

} // namespace kelvarn
