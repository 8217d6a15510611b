/*
 * Keeps a width-by-height grid of Rgb values in row-major order, top row first. Every drawing call
 * ends in setPixel, so anything off the canvas is clipped. Lines use integer Bresenham steps, and
 * text comes from a 5×7 bitmap font scaled into square blocks. toBmp encodes the grid as an
 * uncompressed 24-bit BMP with little-endian headers, writing rows bottom-up and padding each one.
 */
#include "BmpCanvas.h"

#include <QtEndian>

#include <array>
#include <cstdlib>
#include <utility>

namespace kelvarn::devbackend {
namespace {

// One font entry: each row value is tested from bit 4 for the leftmost column down to bit 0 for
// the rightmost.
struct Glyph {
    char character;
    std::array<std::uint8_t, BmpCanvas::glyphHeight> rows; // five bits per row, left bit first
};

// drawGlyph searches this table linearly. Only the digits and capitals listed here can be drawn;
// lower case, spaces and unlisted letters are refused.
constexpr std::array<Glyph, 33> font{{
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
}};

// Writes the value as four little-endian bytes, the byte order of every BMP header field.
void appendLe32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

// Every pixel starts as the background. The element count is formed in size_t, so the product is
// not computed in int.
BmpCanvas::BmpCanvas(int width, int height, Rgb background)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {}

// Coordinates outside the canvas are dropped rather than wrapped, so shapes may overhang the
// edges.
void BmpCanvas::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = colour;
}

// Covers columns x to x+width-1 and rows y to y+height-1. A zero or negative size draws nothing,
// and setPixel clips any part off the canvas.
void BmpCanvas::fillRect(int x, int y, int width, int height, Rgb colour) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            setPixel(column, row, colour);
}

void BmpCanvas::drawLine(int x0, int y0, int x1, int y1, Rgb colour) {
    // Bresenham over all octants.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    // dy is kept negative so that one error term tracks both axes. For (0,0) to (3,1) the error
    // starts at 2, and the loop sets (0,0), (1,0), (2,1) and (3,1).
    int error = dx + dy;
    while (true) {
        setPixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

// Draws nothing and returns false when the character is not in the font. A dot at font row r,
// column c becomes a scale-by-scale block at (x + c·scale, y + r·scale), so scale 3 gives a 15×21
// pixel letter.
bool BmpCanvas::drawGlyph(char character, int x, int y, int scale, Rgb colour) {
    for (const Glyph& glyph : font) {
        if (glyph.character != character)
            continue;
        for (int row = 0; row < glyphHeight; ++row)
            for (int column = 0; column < glyphWidth; ++column)
                if (glyph.rows[static_cast<std::size_t>(row)] & (0x10 >> column))
                    fillRect(x + column * scale, y + row * scale, scale, scale, colour);
        return true;
    }
    return false;
}

QByteArray BmpCanvas::toBmp() const {
    // Each row holds three bytes per pixel, rounded up to a multiple of four. Width 5 gives 15
    // bytes padded to 16; width 100 gives exactly 300.
    const int rowBytes = (width_ * 3 + 3) / 4 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * height_);
    constexpr std::uint32_t headerBytes = 14 + 40;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(headerBytes + imageBytes));
    // The 14-byte file header holds the signature, total size, reserved field and pixel offset.
    // The 40-byte info header follows: a positive height meaning bottom-up rows, one plane, 24
    // bits, no compression, the data size, resolution in pixels per metre, and no palette.
    out.append("BM");
    appendLe32(out, headerBytes + imageBytes);
    appendLe32(out, 0);
    appendLe32(out, headerBytes);
    appendLe32(out, 40);
    appendLe32(out, static_cast<std::uint32_t>(width_));
    appendLe32(out, static_cast<std::uint32_t>(height_));
    appendLe16(out, 1);
    appendLe16(out, 24);
    appendLe32(out, 0);
    appendLe32(out, imageBytes);
    appendLe32(out, 2835);
    appendLe32(out, 2835);
    appendLe32(out, 0);
    appendLe32(out, 0);
    // Rows are stored bottom-up, pixels as blue, green, red, each row padded to four bytes.
    for (int y = height_ - 1; y >= 0; --y) {
        // Starting each row zero-filled leaves its padding bytes at zero.
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width_; ++x) {
            const Rgb& pixel =
                pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x)];
            row[x * 3] = static_cast<char>(pixel.blue);
            row[x * 3 + 1] = static_cast<char>(pixel.green);
            row[x * 3 + 2] = static_cast<char>(pixel.red);
        }
        out.append(row);
    }
    return out;
}

} // namespace kelvarn::devbackend
