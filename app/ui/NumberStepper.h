#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelvarn {

// A label, a box with the value (digits only, centred) and small up and down arrow buttons.
// A typed whole number is clamped into the range and taken, other text is ignored; the arrows
// and the mouse wheel over the box move by one step, clamped. objectNames: "stepperLabel",
// "stepperField", "stepperUp", "stepperDown" (the widget's own name is the caller's).
class NumberStepper : public QWidget {
    Q_OBJECT
public:
    NumberStepper(const QString& label, int minimum, int maximum, int step,
                  QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);

Q_SIGNALS:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minimum;
    int m_maximum;
    int m_step;
    int m_value;
    QLabel* m_label = nullptr;
    QLineEdit* m_field = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace kelvarn
