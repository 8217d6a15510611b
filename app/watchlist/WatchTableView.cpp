/*
 * Builds the watch-list table over a WatchTableModel and turns mouse and header input into signals
 * for the screen, without changing the model itself. The constructor fixes row height, hides the
 * vertical header, turns off Qt's own selection and editing, and puts a tri-state check box in the
 * header over the check column. A left click on column 1 that lands within the drawn text becomes
 * domainClicked, and any other left click becomes rowClicked. Each resize recomputes the column
 * widths from kWeights and centres the header box again.
 */
#include "watchlist/WatchTableView.h"

#include "watchlist/WatchCellDelegate.h"
#include "watchlist/WatchTableModel.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

namespace kelvarn {

namespace {

constexpr int kRowHeight = 38;
constexpr int kCheckColumnWidth = 44;
constexpr int kMinimumColumnWidth = 84;
// One weight per value column, 1 to 10 in order: three 1s and seven 2s, so weightSum is 17.
constexpr int kWeights[WatchTableModel::kValueColumns] = {2, 1, 1, 2, 2, 2, 1, 2, 2, 2};

} // namespace

WatchTableView::WatchTableView(WatchTableModel& model, QWidget* parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("watchTable"));
    setModel(&model);
    setItemDelegate(new WatchCellDelegate(this));
    // The model keeps the selection by id, so Qt's own highlight is off and clicks arrive as
    // rowClicked instead.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setFixedHeight(40);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Section 0 is the check column, so sortRequested is only emitted for value columns 1 to
        // 10.
        if (section > 0)
            Q_EMIT sortRequested(section);
    });

    // The box is a child of the header, and its position is set only in sizeColumns, on each
    // resize.
    m_selectAll = new QCheckBox(horizontalHeader());
    m_selectAll->setObjectName(QStringLiteral("watchSelectAllHeader"));
    m_selectAll->setTristate(true);
}

void WatchTableView::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, so the view has finished its own release handling before any
    // signal goes out.
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    if (index.column() == 1) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        const QString text = index.data().toString();
        if (!text.isEmpty() &&
            event->position().x() <= WatchCellDelegate::textRight(option, text)) {
            Q_EMIT domainClicked(index.row());
            return;
        }
    }
    Q_EMIT rowClicked(index.row());
}

void WatchTableView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        Q_EMIT cellMenuRequested(index.row(), index.column(), event->globalPos());
}

void WatchTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    sizeColumns();
}

void WatchTableView::sizeColumns() {
    const int available = viewport()->width() - kCheckColumnWidth;
    int weightSum = 0;
    for (const int weight : kWeights)
        weightSum += weight;
    // Narrow columns keep room for their headers ("注册状态"); the others share what is left.
    int reserved = 0;
    int sharedWeights = 0;
    for (const int weight : kWeights) {
        // Example: if available is 1000, a weight-1 column gets 1000*1/17 = 58, which is under 84,
        // so it reserves 84. A weight-2 column gets 117 and shares the rest. The result is
        // reserved = 252 and sharedWeights = 14.
        if (available * weight / weightSum < kMinimumColumnWidth)
            reserved += kMinimumColumnWidth;
        else
            sharedWeights += weight;
    }
    setColumnWidth(0, kCheckColumnWidth);
    int used = 0;
    for (int i = 0; i < WatchTableModel::kValueColumns; ++i) {
        // The same test as the first pass, so each column is narrow here exactly when it was
        // counted as reserved.
        const bool narrow = available * kWeights[i] / weightSum < kMinimumColumnWidth;
        int width = narrow ? kMinimumColumnWidth
                           : (available - reserved) * kWeights[i] / qMax(1, sharedWeights);
        if (i + 1 == WatchTableModel::kValueColumns)
            width = qMax(width, available - used);
        setColumnWidth(i + 1, width);
        used += width;
    }
    // Centres the box in the header's check column.
    const QSize box = m_selectAll->sizeHint();
    m_selectAll->setGeometry((kCheckColumnWidth - box.width()) / 2,
                             (horizontalHeader()->height() - box.height()) / 2, box.width(),
                             box.height());
}

} // namespace kelvarn
