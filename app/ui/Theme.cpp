/*
 * Sets the application-wide look. It uses the Fusion style, the font fallback list at 14 px, a
 * palette built from the theme colours, and the style sheet from the resource file.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPalette>

namespace kelvarn::Theme {

QStringList fontFamilies() {
    return {QStringLiteral("PingFang SC"), QStringLiteral("Microsoft YaHei"),
            QStringLiteral("Arial"), QStringLiteral("Noto Sans CJK SC")};
}

namespace {

QPalette palette() {
    // Starts from the current palette, so roles not set here keep their values.
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, pageBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, pageBackground);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, secondaryText);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::ToolTipBase, QColor(0x32, 0x36, 0x3D));
    p.setColor(QPalette::ToolTipText, Qt::white);
    return p;
}

QString styleSheet() {
    QFile file(QStringLiteral(":/ui/kelvarn.qss"));
    // If the resource cannot be opened, the sheet is empty, which clears any sheet set before.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

void applyTheme(QApplication& application) {
    // Fusion draws the same on every platform, so the style sheet and the screenshots agree.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font = QApplication::font();
    font.setFamilies(fontFamilies());
    // Pixel size, not point size, so text keeps the same pixel height whatever the screen's DPI.
    font.setPixelSize(14);
    QApplication::setFont(font);
    QApplication::setPalette(palette());
    application.setStyleSheet(styleSheet());
}

} // namespace kelvarn::Theme
