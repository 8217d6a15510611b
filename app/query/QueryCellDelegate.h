#pragma once

#include <QStyledItemDelegate>

namespace kelvarn {

// Draws the query table's cells: the check box, the domain as a link, the status in its colour,
// optional values on up to two lines cut with an ellipsis, and the runner's text of a row across
// all optional columns. A tooltip shows the whole text only where it was cut.
class QueryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The colour of a status text by its code.
    static QColor statusColor(int regStatus);
    // The width of the domain text in a cell, for telling a click on the link from one beside it.
    static int domainTextWidth(const QStyleOptionViewItem& option, const QString& domain);
};

} // namespace kelvarn
