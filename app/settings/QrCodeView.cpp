#include "settings/QrCodeView.h"

#include <QPainter>

namespace kelvarn {

namespace {

constexpr int kSide = 150;
constexpr int kMargin = 10;

} // namespace

QrCodeView::QrCodeView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_matrix(qrMatrixFor(text)) {
    setFixedSize(kSide, kSide);
}

void QrCodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_matrix.size == 0)
        return;
    // Whole pixels per module keep the edges sharp for the scanner; what is left over is shared
    // out around the code.
    const int inner = kSide - 2 * kMargin;
    const int module = std::max(1, inner / m_matrix.size);
    const int origin = (kSide - module * m_matrix.size) / 2;
    for (int row = 0; row < m_matrix.size; ++row) {
        for (int column = 0; column < m_matrix.size; ++column) {
            if (m_matrix.isDark(column, row))
                painter.fillRect(origin + column * module, origin + row * module, module, module,
                                 Qt::black);
        }
    }
}

} // namespace kelvarn
