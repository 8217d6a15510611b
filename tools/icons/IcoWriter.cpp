/*
 * Builds a Windows .ico file in memory from a list of square images. icoFile first encodes each
 * image: as PNG when it is at least 256 pixels wide, otherwise as a 32-bit bitmap with a
 * transparency mask. It then writes the 6-byte header, one 16-byte directory entry per image with
 * its byte size and file offset, and finally the encoded images in the same order. All multi-byte
 * fields are little-endian.
 */
#include "IcoWriter.h"

#include <QBuffer>
#include <QDataStream>

namespace kelvarn::icons {

namespace {

constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kBitmapHeaderBytes = 40;
constexpr int kPngSide = 256;

QByteArray pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A bitmap entry: the header (with twice the height, for the colours and the mask), the colours
// bottom row first as blue, green, red, alpha, then the mask, one bit per pixel set where the
// picture is transparent, each row padded to four bytes.
QByteArray bitmapOf(const QImage& picture) {
    // Converting to non-premultiplied ARGB means the colour bytes written below are straight, not
    // premultiplied by alpha.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int side = argb.width();
    // Each mask row holds one bit per pixel, rounded up to whole 4-byte words: a side of 16 gives
    // (16 + 31) / 32 × 4 = 4 bytes.
    const int maskRowBytes = (side + 31) / 32 * 4;
    QByteArray colours;
    QByteArray mask;
    // Rows go bottom first, which is the order the bitmap format uses for a positive height.
    for (int y = side - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray maskRow(maskRowBytes, '\0');
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = row[x];
            colours.append(char(qBlue(pixel)));
            colours.append(char(qGreen(pixel)));
            colours.append(char(qRed(pixel)));
            colours.append(char(qAlpha(pixel)));
            if (qAlpha(pixel) == 0)
                maskRow[x / 8] = char(maskRow[x / 8] | (0x80 >> (x % 8)));
        }
        mask.append(maskRow);
    }

    QByteArray entry;
    QDataStream out(&entry, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Header fields: size 40, width, doubled height, one plane, 32 bits per pixel, no compression,
    // the pixel byte count, then zero for the resolution and palette fields.
    out << quint32(kBitmapHeaderBytes) << qint32(side) << qint32(side * 2) << quint16(1)
        << quint16(32) << quint32(0) << quint32(colours.size() + mask.size()) << qint32(0)
        << qint32(0) << quint32(0) << quint32(0);
    return entry + colours + mask;
}

} // namespace

QByteArray icoFile(const QList<QImage>& pictures) {
    QList<QByteArray> images;
    for (const QImage& picture : pictures)
        images.append(picture.width() >= kPngSide ? pngOf(picture) : bitmapOf(picture));

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Reserved 0, type 1 for an icon, then the image count.
    out << quint16(0) << quint16(1) << quint16(pictures.size());
    // The first image starts after the header and all the entries: with three images, 6 + 16 × 3 =
    // 54.
    quint32 offset = kHeaderBytes + kEntryBytes * pictures.size();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // 0 stands for 256.
        const auto side = quint8(pictures[i].width() % 256);
        // Each entry holds width, height, a zero colour count, a reserved byte, one plane, 32
        // bits, then byte size and offset. The offset advances so the images lie back to back in
        // entry order.
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += images[i].size();
    }
    for (const QByteArray& image : images)
        out.writeRawData(image.constData(), int(image.size()));
    return file;
}

} // namespace kelvarn::icons
