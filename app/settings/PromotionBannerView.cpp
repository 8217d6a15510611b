/*
 * Draws the first promotion of placement kPlat as a clickable banner. Each time the service
 * reports a change, reload() picks the item again, clears the old picture and starts loading the
 * new one. The loaded picture is kept only if the item is still the current one, and paintEvent
 * shows it, or the title until the picture arrives.
 */
#include "settings/PromotionBannerView.h"

#include "settings/PromotionPictureView.h"
#include "settings/PromotionService.h"
#include "settings/RoundedCardView.h"
#include "ui/Theme.h"

#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace kelvarn {

namespace {

constexpr qreal kCornerRadius = 8;

} // namespace

PromotionBannerView::PromotionBannerView(QWidget* parent)
    : PromotionBannerView(PromotionService::instance(), parent) {}

PromotionBannerView::PromotionBannerView(PromotionService& service, QWidget* parent)
    : QWidget(parent)
    , m_service(service) {
    setObjectName(QStringLiteral("promotionBanner"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 30));
    setGraphicsEffect(shadow);
    connect(&m_service, &PromotionService::changed, this, &PromotionBannerView::reload);
    // The first reload runs at once, so the banner's visibility is right before it is first shown.
    reload();
}

void PromotionBannerView::reload() {
    const QList<PromotionItem> items = m_service.itemsFor(kPlat);
    // Only the first item is used. An empty list leaves no item.
    m_item = items.isEmpty() ? std::nullopt : std::optional<PromotionItem>(items.first());
    // The old picture is dropped so that the new item never shows it while its own picture loads.
    m_picture = QPixmap();
    setVisible(m_item.has_value());
    if (!m_item)
        return;
    // The callback holds a copy of the item it was started for.
    PromotionPictureView::load(this, m_item->image, [this, item = *m_item](const QPixmap& picture) {
        // A reload that changed the item in the meantime makes this picture stale, so it is
        // ignored.
        if (m_item != item)
            return;
        m_picture = picture;
        update();
    });
    // Repaints at once so the title shows before the picture arrives.
    update();
}

void PromotionBannerView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release counts, and only while an item is shown.
    if (event->button() != Qt::LeftButton || !m_item)
        return;
    const QString address = m_item->toUrl.trimmed();
    // An address that is empty after trimming opens nothing.
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void PromotionBannerView::paintEvent(QPaintEvent*) {
    if (!m_item)
        return;
    QPainter painter(this);
    RoundedCardView::begin(painter, rect(), kCornerRadius);
    // Once the picture is loaded it covers the whole card, and the title is not drawn.
    if (!m_picture.isNull()) {
        PromotionPictureView::drawCovering(painter, rect(), m_picture);
        return;
    }
    painter.setPen(Theme::secondaryText);
    // A 16-pixel margin on each side and a single line. Text that is too long is clipped, not
    // wrapped.
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     m_item->title);
}

} // namespace kelvarn
