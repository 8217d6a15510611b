#pragma once

#include "settings/PromotionItem.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace kelvarn {

class PromotionService;

// The banner of placement 11 above the generator, watch-list and separation pages: the first
// promotion's picture, 80 high and full width with rounded corners and a light shadow, or its
// title in grey when the picture cannot be had; a click opens its address. Without a promotion
// it is hidden and takes no space. objectName "promotionBanner".
class PromotionBannerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlat = 11;
    static constexpr int kHeight = 80;

    explicit PromotionBannerView(QWidget* parent);
    PromotionBannerView(PromotionService& service, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reload();

    PromotionService& m_service;
    std::optional<PromotionItem> m_item;
    QPixmap m_picture;
};

} // namespace kelvarn
