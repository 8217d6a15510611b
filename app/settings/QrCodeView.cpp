#include "settings/QrCodeView.h"

#include <QPainter>

#include <cmath>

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
    // The code fills the square inside the margin. Module edges are rounded to whole pixels, so
    // modules differ by at most one pixel and no seams show between them.
    const double module = static_cast<double>(kSide - 2 * kMargin) / m_matrix.size;
    const auto edge = [module](int index) {
        return kMargin + static_cast<int>(std::lround(index * module));
    };
    for (int row = 0; row < m_matrix.size; ++row) {
        for (int column = 0; column < m_matrix.size; ++column) {
            if (m_matrix.isDark(column, row))
                painter.fillRect(QRect(QPoint(edge(column), edge(row)),
                                       QPoint(edge(column + 1) - 1, edge(row + 1) - 1)),
                                 Qt::black);
        }
    }
}

} // namespace kelvarn
