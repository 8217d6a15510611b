/*
 * Issues four-character answers from an alphabet of digits and capitals that the block font
 * carries, and keeps one open answer per key. Each answer is drawn as a noisy BMP and returned
 * inline as a base64 data URL. check takes the answer out before comparing, so a captcha can be
 * checked only once.
 */
#include "CaptchaBook.h"

#include "BmpCanvas.h"
#include "RandomText.h"

#include <random>

namespace kelvarn::devbackend {
namespace {

constexpr int pictureWidth = 100;
constexpr int pictureHeight = 38;
constexpr int glyphScale = 3;
constexpr int answerLength = 4;

// Letters that cannot be mistaken for one another in the block font.
const QString& alphabet() {
    static const QString letters = QStringLiteral("2345678ACDEFHKMNPRTUWXY");
    return letters;
}

// Pale lines are drawn before the letters and dots after them, so the noise lies both under and
// across the ink. Letters are 15×21 at scale 3, placed 23 pixels apart, each jittered by up to 3
// pixels.
QByteArray drawCaptcha(const QString& answer) {
    std::mt19937 noise(std::random_device{}());
    std::uniform_int_distribution<int> shade(120, 230);
    auto pale = [&] {
        return Rgb{static_cast<std::uint8_t>(shade(noise)), static_cast<std::uint8_t>(shade(noise)),
                   static_cast<std::uint8_t>(shade(noise))};
    };
    BmpCanvas canvas(pictureWidth, pictureHeight, Rgb{245, 245, 240});
    std::uniform_int_distribution<int> anyX(0, pictureWidth - 1);
    std::uniform_int_distribution<int> anyY(0, pictureHeight - 1);
    for (int line = 0; line < 6; ++line)
        canvas.drawLine(anyX(noise), anyY(noise), anyX(noise), anyY(noise), pale());
    std::uniform_int_distribution<int> jitter(-3, 3);
    const Rgb ink[] = {{40, 60, 150}, {150, 40, 60}, {30, 110, 50}, {90, 40, 130}};
    for (int index = 0; index < answer.size(); ++index) {
        const int x = 8 + index * 23 + jitter(noise);
        const int y = 8 + jitter(noise);
        canvas.drawGlyph(answer.at(index).toLatin1(), x, y, glyphScale,
                         ink[static_cast<std::size_t>(index) % std::size(ink)]);
    }
    for (int dot = 0; dot < 120; ++dot)
        canvas.setPixel(anyX(noise), anyY(noise), pale());
    return canvas.toBmp();
}

} // namespace

IssuedCaptcha CaptchaBook::issue(const QString& key) {
    const QString answer = randomFrom(alphabet(), answerLength);
    // Issuing again for the same key replaces any answer still open.
    answers_.insert(key, answer);
    return {answer, QStringLiteral("data:image/bmp;base64,") +
                        QString::fromLatin1(drawCaptcha(answer).toBase64())};
}

bool CaptchaBook::check(const QString& key, const QString& answer) {
    const QString expected = answers_.take(key);
    // A missing key gives an empty expected string, which fails. Otherwise surrounding spaces are
    // ignored and case does not matter, so " k7mn" matches "K7MN".
    return !expected.isEmpty() && expected.compare(answer.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace kelvarn::devbackend
