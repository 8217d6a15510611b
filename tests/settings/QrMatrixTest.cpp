// The QR code of the WeChat binding address: level L, smallest version, three finder patterns.
#include "settings/QrMatrix.h"

#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// A finder pattern: a dark 7 × 7 ring, a light ring inside it, a dark 3 × 3 core, and the light
// separator around it on the sides that face the code.
void expectFinderAt(const QrMatrix& matrix, int left, int top) {
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
            EXPECT_EQ(matrix.isDark(left + x, top + y), ring != 2)
                << "module " << x << "," << y << " of the finder at " << left << "," << top;
        }
    }
    const int separatorColumn = left == 0 ? 7 : left - 1;
    const int separatorRow = top == 0 ? 7 : top - 1;
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(matrix.isDark(separatorColumn, top + i));
        EXPECT_FALSE(matrix.isDark(left + i, separatorRow));
    }
}

TEST(QrMatrix, TakesTheSmallestVersionThatHoldsTheTextAtLevelL) {
    // Byte-mode capacities at level L: version 1 holds 17 bytes, version 2 32, version 40 2953.
    struct Case {
        QString text;
        int size; // 17 + 4 × version
    };
    const Case cases[] = {
        {QStringLiteral("A"), 21},
        {QString(17, QLatin1Char('x')), 21},
        {QString(18, QLatin1Char('x')), 25},
        {QString(32, QLatin1Char('x')), 25},
        // Chinese text counts its UTF-8 bytes: 6 characters are 18 bytes.
        {QStringLiteral("微信绑定测试"), 25},
        {QString(2953, QLatin1Char('x')), 177},
    };
    for (const Case& c : cases) {
        const QrMatrix matrix = qrMatrixFor(c.text);
        EXPECT_EQ(matrix.size, c.size) << c.text.size() << " characters";
        EXPECT_EQ(matrix.dark.size(), c.size * c.size);
    }
}

TEST(QrMatrix, DrawsTheThreeFinderPatternsOfABindingAddress) {
    const QrMatrix matrix = qrMatrixFor(
        QStringLiteral("http://127.0.0.1:18080/web/wxbind?ticket=0123456789abcdef01234567"));
    ASSERT_EQ(matrix.size, 33); // 65 bytes: version 4 (version 3 holds 53)
    expectFinderAt(matrix, 0, 0);
    expectFinderAt(matrix, matrix.size - 7, 0);
    expectFinderAt(matrix, 0, matrix.size - 7);
    // The timing pattern between the upper finders alternates, starting dark.
    for (int x = 8; x < matrix.size - 8; ++x)
        EXPECT_EQ(matrix.isDark(x, 6), x % 2 == 0) << x;
}

TEST(QrMatrix, NothingToDrawForAnEmptyOrOverlongText) {
    EXPECT_EQ(qrMatrixFor(QString()).size, 0);
    EXPECT_EQ(qrMatrixFor(QString(2954, QLatin1Char('x'))).size, 0);
}

} // namespace
