#pragma once

#include "settings/QrMatrix.h"

#include <QWidget>

namespace kelvarn {

// A QR code drawn as black square modules on white, 150 × 150 with a white margin of 10.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    QrCodeView(const QString& text, QWidget* parent = nullptr);

    const QrMatrix& matrix() const { return m_matrix; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QrMatrix m_matrix;
};

} // namespace kelvarn
