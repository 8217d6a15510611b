#pragma once

#include <QStyledItemDelegate>

namespace kelvarn {

// Draws a watch-list cell: the row's check box in column 0, elsewhere the value on at most two
// lines cut with an ellipsis; an expired row is tinted light red and its expiry date is red.
class WatchCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Where the domain text ends in its cell, for telling a click on the text from one beside it.
    static int textRight(const QStyleOptionViewItem& option, const QString& text);
};

} // namespace kelvarn
