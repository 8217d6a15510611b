#pragma once

#include <QHeaderView>

namespace kelvarn {

// The query table's header: the tri-state select-all box over the check column, then the column
// titles; the sorted column's title is bold with an up (ascending) or down (descending) arrow, the
// others carry a neutral up-down mark. The model tells the sort and the box's state.
class QueryHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit QueryHeaderView(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace kelvarn
