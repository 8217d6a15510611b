/*
 * Paints the packaged logo scaled to a fixed square, or a rounded square with a bold "V" when the
 * resource cannot be loaded.
 */
#include "account/LoginLogoView.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPixmap>

namespace kelvarn {

LoginLogoView::LoginLogoView(int size, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(size, size);
}

void LoginLogoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap logo(QStringLiteral(":/assets/img/logo-100.png"));
    if (!logo.isNull()) {
        painter.drawPixmap(rect(), logo);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::primary);
    // Corners and letter scale with the size. At 40 pixels the radius is 10 and the letter 24
    // pixels; at 28 they are 7 and 16 (28 × 3 / 5, truncated).
    painter.drawRoundedRect(rect(), width() / 4.0, height() / 4.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height() * 3 / 5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("V"));
}

} // namespace kelvarn
