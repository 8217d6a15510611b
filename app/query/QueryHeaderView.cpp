/*
 * Paints the query table's header sections by hand from the attached QueryTableModel. The select
 * column shows a tri-state check box taken from selectAllState. Every other column shows its
 * title, followed by a sort mark chosen from sortedSection and sortAscending.
 */
#include "query/QueryHeaderView.h"

#include "query/QueryTableModel.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace kelvarn {

QueryHeaderView::QueryHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("queryHeader"));
    // Sections must be clickable for QHeaderView to report clicks on the header.
    setSectionsClickable(true);
    setHighlightSections(false);
    setFixedHeight(38);
}

void QueryHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const auto* table = qobject_cast<const QueryTableModel*>(model());
    // With any other model, the section is left unpainted.
    if (!table)
        return;
    // The font and pen changes below are undone by restore on both return paths, so they never
    // carry over into the next section.
    painter->save();
    painter->fillRect(rect, QColor(0xF2, 0xF3, 0xF5));
    painter->setPen(Theme::border);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (logicalIndex == QueryTableModel::SelectColumn) {
        QStyleOptionButton box;
        box.rect = QRect(0, 0, 14, 14);
        // The box is a fixed 14 by 14 square centred in the section, whatever the column's width.
        box.rect.moveCenter(rect.center());
        const std::optional<bool> state = table->selectAllState();
        box.state =
            QStyle::State_Enabled |
            (!state ? QStyle::State_NoChange : (*state ? QStyle::State_On : QStyle::State_Off));
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
        painter->restore();
        return;
    }
    const bool sorted = table->sortedSection() == logicalIndex;
    QFont font = painter->font();
    font.setBold(sorted);
    painter->setFont(font);
    painter->setPen(Theme::text);
    const QString mark = !sorted                  ? QStringLiteral("⇅")
                         : table->sortAscending() ? QStringLiteral("↑")
                                                  : QStringLiteral("↓");
    const QString title = table->headerData(logicalIndex, Qt::Horizontal).toString() + u' ' + mark;
    painter->drawText(rect.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, rect.width() - 12));
    painter->restore();
}

} // namespace kelvarn
