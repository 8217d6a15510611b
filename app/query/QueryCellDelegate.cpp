/*
 * Paints each cell of the query table according to its column and roles. The select column draws a
 * check indicator unless the row is loading. Other cells choose a colour, then draw one of three
 * things: a progress text spread across the optional columns, up to two wrapped lines in an
 * optional column, or one elided line. helpEvent repeats the same geometry and wrapping to decide
 * whether a tooltip is needed, so the two must stay in step.
 */
#include "query/QueryCellDelegate.h"

#include "query/QueryTableModel.h"
#include "ui/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>

namespace kelvarn {

namespace {

constexpr int kPadding = 6;
constexpr int kMaxLines = 2;

// The text laid out in width: at most kMaxLines lines, the last one cut with an ellipsis when
// more would follow. `cut` tells whether anything was left out.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines,
                         bool* cut) {
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QStringList lines;
    *cut = false;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each pass asks the layout for the next line at the given width. An invalid line means the
    // text ran out before maxLines.
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = i == maxLines - 1;
        // rest is everything from this line's start onward. On the last allowed line it is
        // measured whole and elided when it overflows. With width 100 and two lines allowed, a
        // 180-pixel remainder on line two is elided to 100 pixels and cut becomes true.
        const QString rest = text.mid(line.textStart());
        if (last && metrics.horizontalAdvance(rest) > width) {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            *cut = true;
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    // endLayout pairs with beginLayout even when the loop broke early.
    layout.endLayout();
    return lines;
}

QRect textRect(const QStyleOptionViewItem& option) {
    // Insets by 6 pixels on the left and right only. The height is untouched.
    return option.rect.adjusted(kPadding, 0, -kPadding, 0);
}

// The runner's text spans every optional column of its row: each cell draws its part of it.
QRect progressRect(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    const int first = QueryTableModel::FirstOptionalColumn;
    const int last = index.model()->columnCount() - 1;
    if (!view || index.column() < first)
        return option.rect;
    // Both edges are viewport x positions, the same coordinates as option.rect. If the first
    // optional column starts at 300 and the last starts at 700 with width 150, the span runs from
    // 300 to 850 for every optional cell of the row.
    const int left = view->columnViewportPosition(first);
    const int right = view->columnViewportPosition(last) + view->columnWidth(last);
    return QRect(left, option.rect.top(), right - left, option.rect.height());
}

bool isMultiLine(const QModelIndex& index) {
    // A row that shows progress draws one spanning line instead of wrapping.
    return index.column() >= QueryTableModel::FirstOptionalColumn &&
           !index.data(QueryTableModel::ProgressRole).toBool();
}

} // namespace

// Codes 5 and 9 share the danger colour. Any code not listed, including -1 for rows not yet
// queried, is drawn in the secondary text colour.
QColor QueryCellDelegate::statusColor(int regStatus) {
    switch (regStatus) {
    case 0:
        return Theme::warning;
    case 1:
        return Theme::success;
    case 4:
        return QColor(0x72, 0x2E, 0xD1);
    case 5:
    case 9:
        return Theme::danger;
    default:
        return Theme::secondaryText;
    }
}

int QueryCellDelegate::domainTextWidth(const QStyleOptionViewItem& option, const QString& domain) {
    // The left padding is added because the text starts after it. The width is capped at the text
    // area, so an elided domain never reaches past the cell. A 200-pixel domain in a 150-pixel
    // cell gives 6 + 138 = 144.
    return kPadding +
           std::min(option.fontMetrics.horizontalAdvance(domain), textRect(option).width());
}

void QueryCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    painter->save();
    // The white fill repaints the whole cell, so no style-drawn selection or hover background
    // shows. Each row gets only its bottom border line.
    painter->fillRect(option.rect, Qt::white);
    painter->setPen(Theme::border);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    if (index.column() == QueryTableModel::SelectColumn) {
        if (!index.data(QueryTableModel::LoadingRole).toBool()) {
            QStyleOptionButton box;
            // A 14×14 indicator centred in the cell. It reads on only when the check state is
            // exactly Checked; a partial state draws as off.
            box.rect = QRect(0, 0, 14, 14);
            box.rect.moveCenter(option.rect.center());
            box.state = QStyle::State_Enabled |
                        (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                               : QStyle::State_Off);
            const QWidget* widget = option.widget;
            // Falls back to the application style when the option carries no widget.
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        }
        painter->restore();
        return;
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    QColor colour = Theme::text;
    // The loading grey overrides everything. Next come the domain link colour, then progress, then
    // the status colour.
    if (index.data(QueryTableModel::LoadingRole).toBool())
        colour = Theme::secondaryText;
    else if (index.column() == QueryTableModel::DomainColumn)
        colour = Theme::primary;
    else if (index.data(QueryTableModel::ProgressRole).toBool())
        colour = Theme::primary;
    else if (index.column() == QueryTableModel::StatusColumn)
        colour = statusColor(index.data(QueryTableModel::RegStatusRole).toInt());
    painter->setPen(colour);

    if (index.data(QueryTableModel::ProgressRole).toBool()) {
        QStyleOptionViewItem wide(option);
        wide.rect = progressRect(option, index);
        const QRect span = textRect(wide);
        // Each optional cell draws the whole spanning text, elided to the full span width, but
        // clipped to its own rect. Side by side, the slices line up into one text.
        painter->setClipRect(option.rect);
        painter->drawText(span, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, span.width()));
    } else if (isMultiLine(index)) {
        bool cut = false;
        const QRect area = textRect(option);
        const QStringList lines = wrappedLines(text, option.font, area.width(), kMaxLines, &cut);
        // The two lines are joined and drawn as one block, centred vertically.
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, lines.join(u'\n'));
    } else {
        const QRect area = textRect(option);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

bool QueryCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only tooltip events are handled here; other help events go to the base class.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::ToolTipRole).toString();
    bool cut = false;
    if (!text.isEmpty()) {
        // The tooltip text is measured in the same area, with the same wrapping, as paint uses, so
        // the tip appears only where the drawn text was cut.
        QRect area = textRect(option);
        if (index.data(QueryTableModel::ProgressRole).toBool()) {
            QStyleOptionViewItem wide(option);
            wide.rect = progressRect(option, index);
            area = textRect(wide);
        }
        if (isMultiLine(index))
            wrappedLines(text, option.font, area.width(), kMaxLines, &cut);
        else
            cut = option.fontMetrics.horizontalAdvance(text) > area.width();
    }
    if (cut)
        QToolTip::showText(event->globalPos(), text, view);
    else
        QToolTip::hideText();
    // Returning true even when hiding keeps the base class from showing a tooltip for text that
    // fits. Empty text leaves cut false and hides any tip.
    return true;
}

} // namespace kelvarn
