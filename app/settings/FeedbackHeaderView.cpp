/*
 * Draws the feedback page's header block: a title and two wrapped paragraphs over a background
 * picture clipped to rounded corners. The picture is loaded once in the constructor. paintEvent
 * scales it to cover the whole widget. When it failed to load, the block is filled with the
 * palette's alternateBase instead.
 */
#include "settings/FeedbackHeaderView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

constexpr qreal kCornerRadius = 8;

// Both paragraphs share one objectName, so one rule or lookup reaches both.
QLabel* paragraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("feedbackHeaderText"));
    label->setWordWrap(true);
    return label;
}

} // namespace

FeedbackHeaderView::FeedbackHeaderView(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/assets/img/setting-back.png")) {
    setObjectName(QStringLiteral("feedbackHeader"));
    auto* title = new QLabel(QStringLiteral("给Quarvo软件提建议啦！"), this);
    title->setObjectName(QStringLiteral("feedbackHeaderTitle"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(paragraph(
        QStringLiteral(
            "当您有新的需求需要满足、在产品体验上遇到问题……\n都可以第一时间留言告诉我们。"),
        this));
    layout->addWidget(paragraph(QStringLiteral("我们将认真对待每一条意见反馈，并尽可能优化。\n"
                                               "但由于技术、排期等因素，可能暂时无法实现，"
                                               "如遇此类情况，请您理解！"),
                                this));
}

void FeedbackHeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The clip applies to the fallback fill and to the picture alike, so neither paints past the
    // rounded corners.
    painter.setClipPath(rounded);
    if (m_background.isNull()) {
        painter.fillPath(rounded, palette().alternateBase());
        return;
    }
    // Cover the block: scale to the larger of the two ratios and keep the middle.
    const QSizeF covered =
        QSizeF(m_background.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // Example: a 400×100 picture in a 600×200 block scales by max(1.5, 2) to 800×200. The origin
    // (-100, 0) then crops 100 pixels from each side.
    const QPointF origin((width() - covered.width()) / 2, (height() - covered.height()) / 2);
    painter.drawPixmap(QRectF(origin, covered), m_background, QRectF(m_background.rect()));
}

} // namespace kelvarn
