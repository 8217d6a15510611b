/*
 * Converts promotion items between the backend's JSON, whose member names may be capitalised or
 * lower case, and the lower-case form kept in the cache. fromBackend turns any JSON scalar into
 * text, while fromCache reads strings only.
 */
#include "settings/PromotionItem.h"

namespace kelvarn {

namespace {

// The capitalised key wins whenever it is present, even when its value is null, so {"Title": null,
// "title": "x"} gives an empty title.
QString member(const QJsonObject& object, const QString& capitalised, const QString& lower) {
    const QJsonValue value =
        object.contains(capitalised) ? object.value(capitalised) : object.value(lower);
    return value.toVariant().toString();
}

} // namespace

PromotionItem PromotionItem::fromBackend(const QJsonObject& object) {
    return {member(object, QStringLiteral("Image"), QStringLiteral("image")),
            member(object, QStringLiteral("Title"), QStringLiteral("title")),
            member(object, QStringLiteral("ToUrl"), QStringLiteral("toUrl"))};
}

PromotionItem PromotionItem::fromCache(const QJsonObject& object) {
    return {object.value(QStringLiteral("image")).toString(),
            object.value(QStringLiteral("title")).toString(),
            object.value(QStringLiteral("toUrl")).toString()};
}

QJsonObject PromotionItem::toCache() const {
    return {{QStringLiteral("image"), image},
            {QStringLiteral("title"), title},
            {QStringLiteral("toUrl"), toUrl}};
}

} // namespace kelvarn
