/*
 * Serves promotion lists per platform number from promotions.json in the state folder. On first
 * start it writes default entries and generated sample BMP pictures, so the relative image
 * addresses resolve. promotionsFor makes those addresses absolute against the base URL and caps
 * the list length. mediaFile turns a folder and file name into a path only when both pass a strict
 * check.
 */
#include "PromotionShelf.h"

#include "BmpCanvas.h"
#include "JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace kelvarn::devbackend {
namespace {

// One generated picture: diagonal accent stripes over the background, with the label centred in
// the accent colour.
struct SamplePicture {
    const char* fileName;
    int width;
    int height;
    Rgb background;
    Rgb accent;
    const char* label;
};

constexpr SamplePicture samplePictures[] = {
    {"login-1.bmp", 320, 450, {36, 84, 160}, {250, 200, 60}, "DOMAIN"},
    {"login-2.bmp", 320, 450, {20, 120, 100}, {240, 240, 240}, "WHOIS"},
    {"login-3.bmp", 320, 450, {140, 60, 40}, {250, 230, 200}, "RDAP"},
    {"login-4.bmp", 320, 450, {70, 50, 120}, {200, 230, 250}, "WATCH"},
    {"notice.bmp", 120, 120, {255, 255, 255}, {20, 20, 20}, "QR"},
    {"banner.bmp", 1200, 80, {255, 243, 224}, {230, 120, 30}, "MARKET"},
};

// An existing file is kept, so pictures a developer replaced survive restarts; a file that cannot
// be opened is skipped without error.
void writeSamplePicture(const QString& folder, const SamplePicture& sample) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(sample.fileName));
    if (QFileInfo::exists(path))
        return;
    // Each stripe runs at 45° down and left from (stripe, 0). Going on to width + height lets the
    // last stripes still reach the bottom-right corner.
    BmpCanvas canvas(sample.width, sample.height, sample.background);
    for (int stripe = 0; stripe < sample.width + sample.height; stripe += 24)
        canvas.drawLine(stripe, 0, stripe - sample.height, sample.height, sample.accent);
    const QByteArray label(sample.label);
    // As large as the height suggests, but never wider than four fifths of the picture.
    const int widthScale =
        sample.width * 4 / 5 / (static_cast<int>(label.size()) * (BmpCanvas::glyphWidth + 1));
    // For login-1 (320×450, six letters), widthScale = 256 / 36 = 7 and 450 / 40 = 11, so the
    // scale is 7. For the 1200×80 banner, 80 / 40 = 2 wins.
    const int scale = std::max(2, std::min(sample.height / 40, widthScale));
    // Every glyph takes six columns (five plus a gap), so DOMAIN at scale 7 is 252 wide and starts
    // at x = 34, y = 200.
    const int labelWidth = static_cast<int>(label.size()) * (BmpCanvas::glyphWidth + 1) * scale;
    const int x = (sample.width - labelWidth) / 2;
    const int y = (sample.height - BmpCanvas::glyphHeight * scale) / 2;
    // A background box hides the stripes behind the label, reaching two dots past the text on
    // every side.
    canvas.fillRect(x - scale * 2, y - scale * 2, labelWidth + scale * 3,
                    (BmpCanvas::glyphHeight + 4) * scale, sample.background);
    for (qsizetype index = 0; index < label.size(); ++index)
        canvas.drawGlyph(label.at(index),
                         x + static_cast<int>(index) * (BmpCanvas::glyphWidth + 1) * scale, y,
                         scale, sample.accent);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(canvas.toBmp());
}

QJsonObject item(const char* image, const QString& title, const char* toUrl) {
    return {{QStringLiteral("Image"), QString::fromLatin1(image)},
            {QStringLiteral("Title"), title},
            {QStringLiteral("ToUrl"), QString::fromLatin1(toUrl)}};
}

// Keys are platform numbers as strings. Addresses starting with / are relative to the server and
// made absolute when served.
QJsonObject defaultPromotions() {
    const QJsonArray login{
        item("/media/promo/login-1.bmp", QStringLiteral("批量查询，秒出结果"), "/web/market"),
        item("/media/promo/login-2.bmp", QStringLiteral("WHOIS 与 RDAP 双通道"), "/web/help"),
        item("/media/promo/login-3.bmp", QStringLiteral("删除时间一键获取"), "/web/backorder"),
        item("/media/promo/login-4.bmp", QStringLiteral("到期提醒不错过"), "/web/help")};
    const QJsonArray notice{
        item("/media/promo/notice.bmp", QStringLiteral("关注公众号，获取每日删除域名清单"), "")};
    const QJsonArray banner{
        item("/media/promo/banner.bmp", QStringLiteral("一口价市场上新"), "/web/market")};
    auto plat = [](const QJsonArray& list) {
        return QJsonObject{{QStringLiteral("ActivityBeta"), QStringLiteral("1")},
                           {QStringLiteral("List"), list}};
    };
    return {{QStringLiteral("9"), plat(login)},
            {QStringLiteral("10"), plat(notice)},
            {QStringLiteral("11"), plat(banner)}};
}

// Only addresses starting with '/' get the base URL, so full URLs and the notice's empty ToUrl
// pass through unchanged.
QString absolute(const QString& address, const QString& baseUrl) {
    return address.startsWith(QLatin1Char('/')) ? baseUrl + address : address;
}

} // namespace

PromotionShelf::PromotionShelf(const QString& stateDir)
    : stateDir_(stateDir) {
    promotions_ = loadOrCreateJson(QDir(stateDir).filePath(QStringLiteral("promotions.json")),
                                   defaultPromotions());
    const QString promoDir = QDir(stateDir).filePath(QStringLiteral("media/promo"));
    QDir().mkpath(promoDir);
    // The uploads folder is created here too, because the suggestion image upload writes into it.
    QDir().mkpath(QDir(stateDir).filePath(QStringLiteral("media/uploads")));
    for (const SamplePicture& sample : samplePictures)
        writeSamplePicture(promoDir, sample);
}

QJsonObject PromotionShelf::promotionsFor(int plat, int size, const QString& baseUrl) const {
    // An unknown plat gives an empty entry, hence an empty ActivityBeta and List. size caps the
    // list, so 0 or less returns none.
    const QJsonObject entry = promotions_.value(QString::number(plat)).toObject();
    QJsonArray list;
    for (const QJsonValue& value : entry.value(QStringLiteral("List")).toArray()) {
        if (list.size() >= size)
            break;
        QJsonObject promotion = value.toObject();
        for (const QString& key : {QStringLiteral("Image"), QStringLiteral("ToUrl")})
            promotion.insert(key, absolute(promotion.value(key).toString(), baseUrl));
        list.append(promotion);
    }
    return {
        {QStringLiteral("ActivityBeta"), entry.value(QStringLiteral("ActivityBeta")).toString()},
        {QStringLiteral("List"), list}};
}

std::optional<QString> PromotionShelf::mediaFile(const QString& folder,
                                                 const QString& fileName) const {
    static const QRegularExpression safeName(
        QStringLiteral(R"(^[A-Za-z0-9_-]+\.[A-Za-z0-9]{1,5}$)"));
    // Accepts only promo or uploads, and only names of letters, digits, _ or - with one dot and a
    // 1–5 character extension. "../a.png" and "a.b.png" are refused, so the path stays inside
    // media/<folder>.
    if ((folder != QStringLiteral("promo") && folder != QStringLiteral("uploads")) ||
        !safeName.match(fileName).hasMatch())
        return std::nullopt;
    const QString path =
        QDir(stateDir_).filePath(QStringLiteral("media/") + folder + QLatin1Char('/') + fileName);
    return QFileInfo::exists(path) ? std::optional<QString>(path) : std::nullopt;
}

} // namespace kelvarn::devbackend
