/*
 * Shows a QueryTableModel as a table of fixed row height with no cell selection. Column widths are
 * worked out again from the viewport width on every resize and model reset. fitColumns gives the
 * check column a fixed width and pins at the minimum width any column whose weighted share would
 * fall below it. What is left is shared by weight, and the last unpinned column takes the rounding
 * remainder. Mouse presses never reach the base class; they are turned into the view's signals,
 * and presses on rows still loading do nothing.
 */
#include "query/QueryTableView.h"

#include "query/QueryCellDelegate.h"
#include "query/QueryHeaderView.h"
#include "query/QueryTableModel.h"

#include <QMouseEvent>

namespace kelvarn {

namespace {

constexpr int kCheckColumnWidth = 44;
constexpr int kMinimumColumnWidth = 76;

int weightOf(int column) {
    switch (column) {
    case QueryTableModel::DomainColumn:
        return 3;
    case QueryTableModel::SuffixColumn:
    case QueryTableModel::StatusColumn:
        return 1;
    default:
        return 2;
    }
}

} // namespace

QueryTableView::QueryTableView(QWidget* parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("queryTable"));
    setHorizontalHeader(new QueryHeaderView(this));
    setItemDelegate(new QueryCellDelegate(this));
    verticalHeader()->hide();
    // Fixed heights let a million rows map to positions without measuring any of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
}

void QueryTableView::setQueryModel(QueryTableModel* model) {
    setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &QueryTableView::fitColumns);
    fitColumns();
}

void QueryTableView::fitColumns() {
    if (!model())
        return;
    const int columns = model()->columnCount();
    // Narrow columns keep room for their header and a short status; the rest is shared by weight.
    QList<int> widths(columns, 0);
    widths[QueryTableModel::SelectColumn] = kCheckColumnWidth;
    // Example, a viewport 400 wide with one optional column: room is 356 and the weights sum to 7.
    // Suffix (50) and then status (46, from 280/6) are pinned at 76, which leaves 204 with weights
    // of 5, so domain gets 122 and the optional column gets the remaining 82.
    int room = std::max(0, viewport()->width() - kCheckColumnWidth);
    int weights = 0;
    for (int column = 1; column < columns; ++column)
        weights += weightOf(column);
    for (int column = 1; column < columns; ++column) {
        if (room * weightOf(column) / weights < kMinimumColumnWidth) {
            widths[column] = kMinimumColumnWidth;
            room -= kMinimumColumnWidth;
            weights -= weightOf(column);
        }
    }
    int used = 0;
    int last = columns - 1;
    // Finds the last column that is not pinned; it takes the room minus what the others used, so
    // integer rounding never leaves a gap.
    while (last > 0 && widths[last] > 0)
        --last;
    for (int column = 1; column < columns; ++column) {
        if (widths[column] > 0)
            continue;
        widths[column] =
            column == last ? room - used : room * weightOf(column) / std::max(1, weights);
        used += widths[column];
    }
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, widths[column]);
}

void QueryTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void QueryTableView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Rows still loading ignore presses, and the base class handler is never called, so the view
    // neither selects nor edits.
    if (!index.isValid() || index.data(QueryTableModel::LoadingRole).toBool())
        return;
    if (event->button() == Qt::RightButton) {
        Q_EMIT contextMenuAt(index, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (index.column() == QueryTableModel::DomainColumn) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        const QString domain = index.data().toString();
        // Only a press within the drawn width of the domain text counts as a link click; the rest
        // of the domain cell counts as a row click.
        if (event->position().x() - option.rect.left() <=
            QueryCellDelegate::domainTextWidth(option, domain)) {
            Q_EMIT domainClicked(domain);
            return;
        }
    }
    Q_EMIT rowClicked(index.row(), event->modifiers().testFlag(Qt::ShiftModifier));
}

void QueryTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click of a quick pair is one more click on the row, not an edit.
    mousePressEvent(event);
}

} // namespace kelvarn
