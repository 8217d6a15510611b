#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelvarn::devbackend {

// Promotions per placement (plat) from promotions.json of the state folder, with pictures
// under media/promo/ that the server hands out. Addresses beginning with "/" are this server's.
class PromotionShelf {
public:
    explicit PromotionShelf(const QString& stateDir);

    // The reply members for one placement: ActivityBeta and List (at most `size` items).
    QJsonObject promotionsFor(int plat, int size, const QString& baseUrl) const;
    // A served picture of media/promo or media/uploads, when the name is one of ours.
    std::optional<QString> mediaFile(const QString& folder, const QString& fileName) const;

private:
    QString stateDir_;
    QJsonObject promotions_;
};

} // namespace kelvarn::devbackend
