// kelvarn-icons OUTDIR: writes every picture the application shows as OUTDIR/<name>.png.
// kelvarn-icons --ico FILE: writes the program icon of kelvarn.exe.

#include "Glyphs.h"
#include "Grid.h"
#include "IcoWriter.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace kelvarn::icons;

namespace {

const QColor kPrimary(0x2C, 0x6D, 0xF4);
const QColor kSettingsGrey(0x4E, 0x59, 0x69);
const QColor kHintGrey(0x86, 0x90, 0x9C);
const QColor kWarning(0xFF, 0x7D, 0x00);

// Navigation icons are shown at 40% of a column that is about 144 pixels wide; settings icons
// at 26 pixels. Both are drawn at twice that or more so that they stay sharp when scaled.
constexpr int kNavigationSide = 96;
constexpr int kSettingsSide = 52;

struct Picture {
    std::string name;
    std::function<QImage()> draw;
};

using Glyph = void (*)(QPainter&);

std::function<QImage()> lineIcon(Glyph glyph, int side, QColor colour, qreal stroke) {
    return [=] {
        return drawOnGrid(side, [&](QPainter& painter) {
            painter.setPen(linePen(colour, stroke));
            painter.setBrush(Qt::NoBrush);
            glyph(painter);
        });
    };
}

std::vector<Picture> pictures() {
    std::vector<Picture> all{
        {"nav1", lineIcon(drawSparkleWand, kNavigationSide, Qt::white, 1.7)},
        {"nav2", lineIcon(drawMagnifier, kNavigationSide, Qt::white, 1.7)},
        {"nav3", lineIcon(drawStar, kNavigationSide, Qt::white, 1.7)},
        {"nav4", lineIcon(drawFunnel, kNavigationSide, Qt::white, 1.7)},
        {"nav5", lineIcon(drawGear, kNavigationSide, Qt::white, 1.7)},
        {"exit", lineIcon(drawExit, 16, Qt::white, 2.2)},
        {"info", lineIcon(drawInfo, 16, kHintGrey, 2)},
        {"refresh", lineIcon(drawRefresh, 24, kPrimary, 2)},
        {"folder", lineIcon(drawFolder, 40, kPrimary, 1.7)},
        {"warning",
         [] {
             return drawOnGrid(24, [](QPainter& p) { drawWarning(p, kWarning); });
         }},
        {"logo-100",
         [] {
             return drawLogo(100);
         }},
        {"login",
         [] {
             return drawLoginIllustration(QSize(320, 450));
         }},
        {"user",
         [] {
             return drawAvatar(80);
         }},
        {"icon_update",
         [] {
             return drawUpdateBackground(QSize(400, 120));
         }},
        {"setting-back",
         [] {
             return drawSettingsBackground(QSize(1200, 200));
         }},
    };
    const std::pair<const char*, Glyph> settings[]{{"setting-dictionary", drawOpenBook},
                                                   {"setting-app", drawSliders},
                                                   {"setting-feedback", drawSpeechBubble},
                                                   {"setting-protocol", drawDocument}};
    for (const auto& [name, glyph] : settings) {
        all.push_back({name, lineIcon(glyph, kSettingsSide, kSettingsGrey, 1.7)});
        all.push_back(
            {std::string(name) + "-hover", lineIcon(glyph, kSettingsSide, kPrimary, 1.7)});
    }
    // The program's icon for desktop menus and launchers (installed as the icon theme's
    // kelvarn.png), drawn at each size the theme offers rather than scaled down from one.
    for (const int side : {16, 32, 48, 64, 128, 256})
        all.push_back({"app-icon-" + std::to_string(side), [side] {
                           return drawLogo(side);
                       }});
    return all;
}

// The logo drawn afresh at each size Windows picks from, for the taskbar, title bar, Explorer and
// the desktop at every scaling.
int writeProgramIcon(const char* file) {
    QList<QImage> sizes;
    for (const int side : {16, 20, 24, 32, 40, 48, 64, 128, 256})
        sizes.append(drawLogo(side));
    QFile out(QString::fromLocal8Bit(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(icoFile(sizes)) < 0 || !out.flush()) {
        std::fprintf(stderr, "kelvarn-icons: cannot write %s\n", file);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--ico")
        return writeProgramIcon(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarn-icons OUTDIR | kelvarn-icons --ico FILE\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kelvarn-icons: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Picture& picture : pictures()) {
        const QString path = out.filePath(QString::fromStdString(picture.name + ".png"));
        if (!picture.draw().save(path, "PNG")) {
            std::fprintf(stderr, "kelvarn-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
