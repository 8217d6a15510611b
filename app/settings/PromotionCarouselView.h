#pragma once

#include "settings/PromotionItem.h"

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace kelvarn {

class PromotionService;

// The login page's left panel: the promotions of placement 9, one page each, moving on every 5
// seconds with a 500 ms slide when there are at least two; a click opens the page's address.
// Without promotions (or for a page whose picture cannot be had) it shows the login picture.
// objectName "promotionCarousel".
class PromotionCarouselView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlat = 9;

    explicit PromotionCarouselView(QWidget* parent);
    PromotionCarouselView(PromotionService& service, QWidget* parent);

    int pageCount() const { return static_cast<int>(m_items.size()); }
    int currentPage() const { return m_current; }
    // Moves to the next page (wrapping); does nothing with fewer than two pages.
    void advance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reload();
    void drawPage(QPainter& painter, int page, qreal left);
    void drawFallback(QPainter& painter, const QRectF& area);

    PromotionService& m_service;
    QList<PromotionItem> m_items;
    QList<QPixmap> m_pictures;
    int m_current = 0;
    QTimer m_timer;
    QVariantAnimation m_slide;
};

} // namespace kelvarn
