/*
 * Paints the cells of the watch table. Each cell gets a white or tinted background and a bottom
 * border line. Column 0 draws a check box from the check-state role. Other columns draw their text
 * in up to two lines, vertically centred, with the domain column in blue and the expiry column in
 * red for expired rows. textRight returns the x where a cell's text would end, given the same
 * padding.
 */
#include "watchlist/WatchCellDelegate.h"

#include "ui/Theme.h"
#include "watchlist/WatchTableModel.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace kelvarn {

namespace {

constexpr int kPadding = 8;
constexpr int kExpiryColumn = 5;
constexpr int kDomainColumn = 1;
const QColor kExpiredTint{0xFF, 0xF1, 0xF0};

// Lays text out in width on at most two lines; the second is cut with an ellipsis when more
// would follow.
QStringList twoLines(const QString& text, const QFontMetrics& metrics, int width) {
    // QTextLayout breaks the text at word boundaries to the width given. Only the line positions
    // are taken from it; drawing is done with the metrics.
    QTextLayout layout(text);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        // The text ran out before two lines were filled, so only one line is returned.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = lines.size() == 1;
        // The last line shown takes the rest of the text; a word too long for its line is cut too.
        const QString piece =
            last ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength());
        // Eliding the first line too cuts a single word wider than the cell.
        lines.append(metrics.elidedText(piece, Qt::ElideRight, width));
    }
    layout.endLayout();
    return lines;
}

} // namespace

void WatchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The painter is restored on both exits, including the early return for column 0.
    painter->save();
    const bool expired = index.data(WatchTableModel::ExpiredRole).toBool();
    // The tint covers every column of an expired row, the check box column included.
    painter->fillRect(option.rect, expired ? kExpiredTint : QColor(Qt::white));
    painter->setPen(Theme::border);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    if (index.column() == 0) {
        QStyleOptionButton box;
        box.rect = QRect(0, 0, 16, 16);
        // A 16 by 16 box is centred in the cell.
        box.rect.moveCenter(option.rect.center());
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
        painter->restore();
        return;
    }

    const QString text = index.data().toString();
    QColor colour = Theme::text;
    // The domain column stays blue even in an expired row; only the expiry column turns red.
    if (index.column() == kDomainColumn)
        colour = Theme::primary;
    else if (expired && index.column() == kExpiryColumn)
        colour = Theme::danger;
    painter->setPen(colour);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const QRect area = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    const QStringList lines = twoLines(text, metrics, area.width());
    const int height = metrics.height() * static_cast<int>(lines.size());
    // In a 40 px high cell with 17 px lines, two lines take 34 px and start 3 px below the top.
    int y = area.top() + (area.height() - height) / 2;
    for (const QString& line : lines) {
        painter->drawText(QRect(area.left(), y, area.width(), metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.height();
    }
    painter->restore();
}

int WatchCellDelegate::textRight(const QStyleOptionViewItem& option, const QString& text) {
    const QFontMetrics metrics(option.font);
    const int width = option.rect.width() - 2 * kPadding;
    // For a cell at left 100 and 120 wide, the text width is capped at 104. A 150 px text ends at
    // 100 + 8 + 104 = 212, and a 50 px text ends at 158.
    return option.rect.left() + kPadding + std::min(metrics.horizontalAdvance(text), width);
}

} // namespace kelvarn
