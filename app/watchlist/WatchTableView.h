#pragma once

#include <QTableView>

class QCheckBox;

namespace kelvarn {

class WatchTableModel;

// The watch-list table: a header row with the tri-state select-all box and ten sortable
// columns sized by their weights, and rows 38 pixels high. It reports clicks and leaves the
// decisions to the screen. objectNames: "watchTable", "watchSelectAllHeader".
class WatchTableView : public QTableView {
    Q_OBJECT
public:
    explicit WatchTableView(WatchTableModel& model, QWidget* parent = nullptr);

    QCheckBox* selectAllBox() const { return m_selectAll; }
    // The rectangle of a cell, for tests and the tour that click like a user.
    QRect cellRect(int row, int column) const { return visualRect(model()->index(row, column)); }

Q_SIGNALS:
    void rowClicked(int row);
    void domainClicked(int row);
    void cellMenuRequested(int row, int column, QPoint globalPosition);
    void sortRequested(int column); // a value column, 1–10

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sizeColumns();

    QCheckBox* m_selectAll = nullptr;
};

} // namespace kelvarn
