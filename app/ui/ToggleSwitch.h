#pragma once

#include <QAbstractButton>

namespace kelvarn {

// An on/off switch: a rounded track in the theme's blue (on) or border grey (off) with a white
// knob. It is a checkable button, so clicked(bool), toggled(bool), Space and the focus chain
// work as for any button.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelvarn
