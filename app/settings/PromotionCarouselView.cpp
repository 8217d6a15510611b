/*
 * Shows the placement's promotions one page at a time. The timer starts a slide every kPageSeconds
 * while the view is shown, and the slide animates from 0 to 1 over kSlideMs. When the slide
 * finishes, the next page becomes current. A change from the service reloads the items, resets to
 * the first page and loads each page's picture. Until a picture loads, that page shows the
 * fallback.
 */
#include "settings/PromotionCarouselView.h"

#include "settings/PromotionPictureView.h"
#include "settings/PromotionService.h"
#include "ui/Theme.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace kelvarn {

namespace {

constexpr int kPageSeconds = 5;
constexpr int kSlideMs = 500;

} // namespace

PromotionCarouselView::PromotionCarouselView(QWidget* parent)
    : PromotionCarouselView(PromotionService::instance(), parent) {}

PromotionCarouselView::PromotionCarouselView(PromotionService& service, QWidget* parent)
    : QWidget(parent)
    , m_service(service) {
    setObjectName(QStringLiteral("promotionCarousel"));
    m_timer.setInterval(kPageSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, &PromotionCarouselView::advance);
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    // Each animation step only repaints. paintEvent reads the animation's current value itself.
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        // qMax(1, …) keeps the modulo from dividing by zero when there are no pages.
        m_current = (m_current + 1) % qMax(1, pageCount());
        update();
    });
    connect(&m_service, &PromotionService::changed, this, &PromotionCarouselView::reload);
    reload();
}

void PromotionCarouselView::reload() {
    // Stopped first, so that a slide in progress does not carry on over the new items.
    m_slide.stop();
    m_items = m_service.itemsFor(kPlat);
    // One null pixmap per page, so drawPage can index any page before its picture has loaded.
    m_pictures = QList<QPixmap>(m_items.size());
    m_current = 0;
    for (qsizetype page = 0; page < m_items.size(); ++page) {
        PromotionPictureView::load(this, m_items.at(page).image,
                                   [this, page, items = m_items](const QPixmap& picture) {
                                       // A reload meanwhile makes this picture stale.
                                       if (items != m_items)
                                           return;
                                       m_pictures[page] = picture;
                                       update();
                                   });
    }
    update();
}

void PromotionCarouselView::advance() {
    // With fewer than two pages there is nothing to slide to. A slide that is still running is not
    // restarted.
    if (pageCount() < 2 || m_slide.state() == QAbstractAnimation::Running)
        return;
    m_slide.start();
}

void PromotionCarouselView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer runs only while the view is shown, so a hidden carousel never advances.
    m_timer.start();
}

void PromotionCarouselView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}

void PromotionCarouselView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_items.isEmpty())
        return;
    // During a slide the click still goes to m_current, the page that is moving out.
    const QString address = m_items.at(m_current).toUrl.trimmed();
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void PromotionCarouselView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_items.isEmpty()) {
        drawFallback(painter, rect());
        return;
    }
    // The value runs from 0 to 1 across the width. For example, with width 400 and value 0.25 the
    // offset is 100: the current page is drawn from -100 and the next page from 300.
    const qreal offset = m_slide.state() == QAbstractAnimation::Running
                             ? m_slide.currentValue().toReal() * width()
                             : 0.0;
    drawPage(painter, m_current, -offset);
    // When no slide is running the offset is 0 and only the current page is drawn.
    if (offset > 0)
        drawPage(painter, (m_current + 1) % pageCount(), width() - offset);
}

void PromotionCarouselView::drawPage(QPainter& painter, int page, qreal left) {
    const QRectF area(left, 0, width(), height());
    // A page whose picture has not loaded, or has failed, holds a null pixmap and gets the
    // fallback.
    const QPixmap& picture = m_pictures.at(page);
    if (picture.isNull())
        drawFallback(painter, area);
    else
        PromotionPictureView::drawCovering(painter, area, picture);
}

void PromotionCarouselView::drawFallback(QPainter& painter, const QRectF& area) {
    // The login picture is loaded from the resources on every fallback paint.
    const QPixmap login(QStringLiteral(":/assets/img/login.png"));
    if (!login.isNull()) {
        PromotionPictureView::drawCovering(painter, area, login);
        return;
    }
    // No picture at all: a large image icon on a pale field of the primary colour.
    QLinearGradient field(area.topLeft(), area.bottomRight());
    field.setColorAt(0, QColor(0xE8, 0xF0, 0xFE));
    field.setColorAt(1, QColor(0xD2, 0xE1, 0xFD));
    painter.fillRect(area, field);
    // A 96×80 frame centred on the area. The sun and the hills below are placed relative to its
    // top-left corner.
    const QRectF icon(area.center() - QPointF(48, 40), QSizeF(96, 80));
    QColor ink = Theme::primary;
    ink.setAlpha(150);
    painter.setPen(QPen(ink, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(icon, 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(icon.left() + 28, icon.top() + 26), 8, 8);
    QPainterPath hills;
    hills.moveTo(icon.left() + 10, icon.bottom() - 10);
    hills.lineTo(icon.left() + 38, icon.top() + 38);
    hills.lineTo(icon.left() + 56, icon.top() + 56);
    hills.lineTo(icon.left() + 68, icon.top() + 44);
    hills.lineTo(icon.right() - 10, icon.bottom() - 10);
    // Closing the path joins the right foot of the hills back to the left one. The result is
    // filled with ink and has no outline.
    hills.closeSubpath();
    painter.drawPath(hills);
}

} // namespace kelvarn
