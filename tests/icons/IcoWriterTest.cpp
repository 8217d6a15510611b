// The icon file read back by an independent reader (the toolkit's own .ico plugin): every size
// present, and the pixels where they were painted, colours in their places and transparency kept.
#include "IcoWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

using kelvarn::icons::icoFile;

namespace {

// Four quadrants of different colours and alpha on a transparent ground: a swapped channel,
// upside-down rows or a lost alpha all show.
QImage quadrants(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int half = side / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, half, half, QColor(255, 0, 0));
    painter.fillRect(half, 0, half, half, QColor(0, 255, 0));
    painter.fillRect(0, half, half, half, QColor(0, 0, 255, 128));
    return image;
}

TEST(IcoWriter, EverySizeReadsBackWithItsPixels) {
    const QList<int> sides{16, 20, 24, 32, 40, 48, 64, 128, 256};
    QList<QImage> pictures;
    for (const int side : sides)
        pictures.append(quadrants(side));
    QByteArray file = icoFile(pictures);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), sides.size());

    for (qsizetype i = 0; i < sides.size(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(int(i)));
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        const int side = sides[i];
        ASSERT_EQ(read.size(), QSize(side, side)) << reader.errorString().toStdString();
        const int near = side / 4;
        const int far = side * 3 / 4;
        EXPECT_EQ(read.pixel(near, near), qRgba(255, 0, 0, 255)) << side;
        EXPECT_EQ(read.pixel(far, near), qRgba(0, 255, 0, 255)) << side;
        EXPECT_EQ(qAlpha(read.pixel(near, far)), 128) << side;
        EXPECT_EQ(qBlue(read.pixel(near, far)), 255) << side;
        EXPECT_EQ(qAlpha(read.pixel(far, far)), 0) << side;
    }
}

} // namespace
