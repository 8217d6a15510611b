#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kelvarn::devbackend {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// A small true-colour raster with just the drawing the stand-in needs (boxes, lines, block
// letters) and an uncompressed BMP encoder: every image reader understands BMP without plugins.
class BmpCanvas {
public:
    BmpCanvas(int width, int height, Rgb background);

    void setPixel(int x, int y, Rgb colour);
    void fillRect(int x, int y, int width, int height, Rgb colour);
    void drawLine(int x0, int y0, int x1, int y1, Rgb colour);
    // Draws one character of the built-in 5×7 font, each font dot `scale` pixels wide.
    // Returns false for a character the font lacks.
    bool drawGlyph(char character, int x, int y, int scale, Rgb colour);

    QByteArray toBmp() const;

    static constexpr int glyphWidth = 5;
    static constexpr int glyphHeight = 7;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

} // namespace kelvarn::devbackend
