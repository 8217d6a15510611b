#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace kelvarn {

// A panel that covers its parent while something runs: a spinner, a line of status, a line of
// detail and an optional button. It follows the parent's size. objectNames: name, name +
// "Status", name + "Detail", and the button's own.
class BusyPanelView : public QWidget {
    Q_OBJECT
public:
    BusyPanelView(const QString& name, QWidget* parent);

    void setTexts(const QString& status, const QString& detail);
    // Adds the button once; returns it.
    QPushButton* addButton(const QString& text, const QString& objectName);
    void cover(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_status;
    QLabel* m_detail;
};

} // namespace kelvarn
