#pragma once

#include <QTableView>

namespace kelvarn {

class QueryTableModel;

// The query list's rows at a fixed height of 38 pixels, columns sized by weight (domain 3,
// suffix and status 1, optional columns 2). Clicks do not select cells: they are handed on as
// row clicks (the check flag), link clicks (on the domain text) and context-menu requests.
// objectName "queryTable".
class QueryTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 38;

    explicit QueryTableView(QWidget* parent = nullptr);

    void setQueryModel(QueryTableModel* model);

Q_SIGNALS:
    void rowClicked(int position, bool withShift);
    void domainClicked(const QString& domain);
    void contextMenuAt(const QModelIndex& index, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
};

} // namespace kelvarn
