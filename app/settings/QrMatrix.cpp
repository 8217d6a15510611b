#include "settings/QrMatrix.h"

#include <qrencode.h>

#include <memory>

namespace kelvarn {

QrMatrix qrMatrixFor(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    // Version 0 asks for the smallest version that fits; 8-bit mode keeps the text as it is.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!code)
        return {};
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(matrix.size * matrix.size);
    // The lowest bit of each byte is the module's colour; the others describe its role.
    for (int i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

} // namespace kelvarn
