/*
 * Builds the left navigation: an IconTabBar of the five page entries at the top, a stretch, then
 * the user block with an optional round picture, the greeting and the logout button. Tab indices
 * follow kEntries order and are passed on unchanged as pageChosen, and setCurrent takes the same
 * indices. The order of kEntries must therefore match the page numbering the owner uses. The
 * logout button only emits logoutRequested, and on each resize the tab icons are rescaled to the
 * column's width.
 */
#include "shell/NavigationColumn.h"

#include "shell/IconTabBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

struct NavEntry {
    const char16_t* label;
    const char* icon;
};

// Order matters: the position here becomes the tab index, the objectName suffix navItemN and the
// page number sent in pageChosen.
constexpr NavEntry kEntries[] = {
    {u"域名生成", ":/assets/img/nav1.png"}, {u"域名查询", ":/assets/img/nav2.png"},
    {u"关注域名", ":/assets/img/nav3.png"}, {u"域名分离", ":/assets/img/nav4.png"},
    {u"系统设置", ":/assets/img/nav5.png"},
};

// The picture cut to a circle of the given diameter; null when there is no picture.
QPixmap circular(const QPixmap& picture, int diameter) {
    if (picture.isNull())
        return {};
    QPixmap round(diameter, diameter);
    // Transparent outside the circle, so only the clipped disc shows over the column's colour.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(0, 0, diameter, diameter);
    painter.setClipPath(clip);
    // KeepAspectRatioByExpanding covers the whole square, and drawing at 0,0 keeps the top-left
    // part. For example, a 40×20 picture at diameter 20 stays 40×20, and only its left 20 pixels
    // fall inside the circle.
    painter.drawPixmap(0, 0,
                       picture.scaled(diameter, diameter, Qt::KeepAspectRatioByExpanding,
                                      Qt::SmoothTransformation));
    return round;
}

} // namespace

NavigationColumn::NavigationColumn(const QString& displayName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("navColumn"));
    setAttribute(Qt::WA_StyledBackground);

    QList<IconTab> tabs;
    int index = 0;
    // index counts up with the entries, giving navItem0 to navItem4 in kEntries order.
    for (const NavEntry& entry : kEntries)
        tabs.append({QString::fromUtf16(entry.label), QStringLiteral("navItem%1").arg(index++),
                     tabIcon(QString::fromLatin1(entry.icon))});
    m_items = new IconTabBar(tabs, this);
    m_items->setObjectName(QStringLiteral("navItems"));
    connect(m_items, &IconTabBar::activated, this, &NavigationColumn::pageChosen);

    auto* user = new QWidget(this);
    user->setObjectName(QStringLiteral("navUser"));
    auto* userLayout = new QVBoxLayout(user);
    userLayout->setContentsMargins(6, 10, 6, 16);
    userLayout->setSpacing(6);
    const QPixmap userPicture = circular(QPixmap(QStringLiteral(":/assets/img/user.png")), 20);
    // A missing picture adds no label at all, so the greeting moves to the top of the user block.
    if (!userPicture.isNull()) {
        auto* picture = new QLabel(user);
        picture->setObjectName(QStringLiteral("userPicture"));
        picture->setPixmap(userPicture);
        userLayout->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto* greeting = new QLabel(QStringLiteral("您好，") + displayName, user);
    greeting->setObjectName(QStringLiteral("greeting"));
    greeting->setAlignment(Qt::AlignCenter);
    greeting->setWordWrap(true);
    userLayout->addWidget(greeting);
    auto* logout = new QPushButton(QStringLiteral("退出"), user);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setCursor(Qt::PointingHandCursor);
    const QPixmap exit(QStringLiteral(":/assets/img/exit.png"));
    // Without the exit picture the button shows its text only.
    if (!exit.isNull()) {
        logout->setIcon(QIcon(exit));
        logout->setIconSize(QSize(14, 14));
    }
    connect(logout, &QPushButton::clicked, this, &NavigationColumn::logoutRequested);
    userLayout->addWidget(logout, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_items);
    // The stretch pushes the user block to the bottom whatever the window's height.
    layout->addStretch(1);
    layout->addWidget(user);
}

void NavigationColumn::setCurrent(int page) {
    m_items->setCurrent(page);
}

void NavigationColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The icon takes 40% of the item's width.
    const int side = qMax(1, width() * 2 / 5);
    // A column 80 pixels wide gets 32×32 icons. qMax keeps the side at 1 when the width is under
    // 3, because 2*2/5 is already 0.
    m_items->setIconSize(QSize(side, side));
}

} // namespace kelvarn
