#pragma once

#include <QWidget>

namespace kelvarn {

// The product logo at a given square size; until the packaged picture is there, a rounded square
// in the primary colour stands in so that the header keeps its shape.
class LoginLogoView : public QWidget {
    Q_OBJECT
public:
    LoginLogoView(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelvarn
