#pragma once

#include <QJsonObject>
#include <QString>

namespace kelvarn {

// One promotion: its picture (a web address, or a "file:///" address once cached), its title
// and the page a click opens.
struct PromotionItem {
    QString image;
    QString title;
    QString toUrl;

    // From a backend item, which spells its members capitalised or in lower case.
    static PromotionItem fromBackend(const QJsonObject& object);
    // The cached form kept in the ad_cache row.
    static PromotionItem fromCache(const QJsonObject& object);
    QJsonObject toCache() const;

    friend bool operator==(const PromotionItem&, const PromotionItem&) = default;
};

} // namespace kelvarn
