/*
 * Rows are reordered by dragging, but the view never moves them itself. dropEvent works out the
 * final index and emits moveRequested, leaving the storing and redrawing to the owner.
 */
#include "generator/DictionaryListView.h"

#include <QDropEvent>

namespace kelvarn {

DictionaryListView::DictionaryListView(const QString& objectName, QWidget* parent)
    : QListWidget(parent) {
    setObjectName(objectName);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDropIndicatorShown(true);
}

int DictionaryListView::targetIndex(int from, int insertAt) {
    // Example: row 1 dropped at insertion point 4 ends at index 3, since taking row 1 out shifts
    // the later rows up. An insertion point of 0 stays 0.
    return insertAt > from ? insertAt - 1 : insertAt;
}

void DictionaryListView::dropEvent(QDropEvent* event) {
    const int from = currentRow();
    const QPoint position = event->position().toPoint();
    const QModelIndex over = indexAt(position);
    int insertAt = count();
    if (over.isValid()) {
        const QRect rect = visualRect(over);
        insertAt = position.y() > rect.center().y() ? over.row() + 1 : over.row();
    }
    // An ignored drop action keeps the base class from moving the item, so the order only changes
    // through the owner's reload.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    const int to = targetIndex(from, insertAt);
    if (from >= 0 && to != from)
        Q_EMIT moveRequested(from, to);
}

} // namespace kelvarn
