/*
 * Builds a 40-pixel strip with one link button per kLinks entry, centred by stretches on both
 * sides. Each button opens its build-configured address in the system browser when clicked.
 */
#include "shell/ShopLinksStrip.h"

#include "BuildConfig.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

namespace kelvarn {

namespace {

struct ShopLink {
    const char16_t* label;
    const char* objectName;
    const char* url;
};

constexpr ShopLink kLinks[] = {
    {u"注册域名", "linkRegister", build::urlRegister},
    {u"域名一口价", "linkMarket", build::urlMarket},
    {u"抢注域名", "linkBackorder", build::urlBackorder},
};

} // namespace

ShopLinksStrip::ShopLinksStrip(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("bottomLinks"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(64);
    // Stretches at both ends keep the buttons centred, 64 pixels apart, at any width.
    layout->addStretch(1);
    for (const ShopLink& link : kLinks) {
        auto* button = new QPushButton(QString::fromUtf16(link.label), this);
        button->setObjectName(QString::fromLatin1(link.objectName));
        button->setProperty("link", true);
        button->setCursor(Qt::PointingHandCursor);
        // The address is parsed once here and captured by value, so each click reuses it.
        const QUrl url(QString::fromUtf8(link.url));
        // A browser that cannot be started leaves nothing to tell: the click just does nothing.
        connect(button, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

} // namespace kelvarn
