#pragma once

#include <QString>
#include <QVector>

namespace kelvarn {

// The modules of a QR code, row by row (true = dark), without the quiet zone around them.
struct QrMatrix {
    int size = 0;
    QVector<bool> dark;

    bool isDark(int column, int row) const { return dark.at(row * size + column); }
};

// The QR code of text at error-correction level L in the smallest version that holds it, the
// text encoded as UTF-8 bytes. An empty matrix when the text cannot be encoded (empty or too long
// for any version).
QrMatrix qrMatrixFor(const QString& text);

} // namespace kelvarn
