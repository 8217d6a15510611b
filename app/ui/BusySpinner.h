#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace kelvarn {

// A small turning arc that says "working on it"; it turns only while shown.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int diameter, QColor colour, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_colour;
    int m_angle = 0;
    QTimer* m_timer;
};

} // namespace kelvarn
