#pragma once

#include <QListWidget>

namespace kelvarn {

// A list whose rows are reordered by dragging. It does not move rows itself: it tells where the
// dragged row should end up, and its owner stores the new order and reloads.
class DictionaryListView : public QListWidget {
    Q_OBJECT
public:
    explicit DictionaryListView(const QString& objectName, QWidget* parent = nullptr);

    // The final index of a row dropped at insertion point insertAt (0 to count), which counts
    // the row itself when it moves down.
    static int targetIndex(int from, int insertAt);

Q_SIGNALS:
    void moveRequested(int from, int to);

protected:
    void dropEvent(QDropEvent* event) override;
};

} // namespace kelvarn
