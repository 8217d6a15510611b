#pragma once

#include "settings/PromotionItem.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace kelvarn {

struct DownloadedPicture {
    QByteArray body;
    QString contentType;
};

// A picture from a web address (no signing, 8-second deadline, 5 MiB at most); nothing when the
// address is not http(s) with a host, or the download fails or answers outside 200–299.
QCoro::Task<std::optional<DownloadedPicture>> downloadPromotionPicture(QString image);

// The bytes of the picture a placement shows: read from disk for a "file:///" address, downloaded
// for a web address; nothing for an empty address or any failure.
QCoro::Task<std::optional<QByteArray>> loadPromotionPicture(QString image);

// Promotion pictures kept on disk under "ad_image_cache/<plat>" so that the placements show
// them without a network round trip.
class PromotionPictureCache {
public:
    explicit PromotionPictureCache(QString rootFolder)
        : root_(std::move(rootFolder)) {}

    // Deletes every cached file last modified more than 3 days before now; errors are ignored.
    void removeOldPictures(const QDateTime& now) const;

    // The item with its picture downloaded and its image pointing at the file; the item
    // unchanged when the address is not a web address or anything fails.
    QCoro::Task<PromotionItem> cache(PromotionItem item, int plat, QString version) const;

    // The file extension for a picture: the address path's own (".png") when it looks like one,
    // otherwise one that the content type names, ".img" when neither helps.
    static QString extensionFor(const QUrl& address, const QString& contentType);

private:
    QString root_;
};

} // namespace kelvarn
