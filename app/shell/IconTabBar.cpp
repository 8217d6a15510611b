/*
 * Builds a vertical column of checkable tool buttons in an exclusive QButtonGroup. Each button's
 * id is its position, so checkedId, setCurrent and the activated signal all use tab indices.
 * Clicks reach activated through idClicked, while setCurrent checks a button without emitting it.
 * tabIcon supplies icons whose Off and On pixmaps are drawn on unchecked and checked tabs.
 */
#include "shell/IconTabBar.h"

#include <QButtonGroup>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvarn {

IconTabBar::IconTabBar(const QList<IconTab>& tabs, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_group->setExclusive(true);
    for (const IconTab& tab : tabs) {
        auto* button = new QToolButton(this);
        button->setObjectName(tab.objectName);
        button->setText(tab.label);
        button->setIcon(tab.icon);
        button->setCheckable(true);
        // A tab without a picture shows its label alone instead of leaving an empty icon space
        // above it.
        button->setToolButtonStyle(tab.icon.isNull() ? Qt::ToolButtonTextOnly
                                                     : Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        // The id is the count of buttons added so far, so the first tab is 0, the second 1, and so
        // on.
        m_group->addButton(button, static_cast<int>(m_buttons.size()));
        m_buttons.append(button);
        layout->addWidget(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &IconTabBar::activated);
}

int IconTabBar::current() const {
    // Gives -1 while no button is checked.
    return m_group->checkedId();
}

void IconTabBar::setCurrent(int index) {
    // Out-of-range indices such as -1 change nothing, and setChecked does not emit idClicked, so
    // activated stays silent.
    if (index >= 0 && index < m_buttons.size())
        m_buttons.at(index)->setChecked(true);
}

void IconTabBar::setIconSize(QSize size) {
    for (QToolButton* button : m_buttons)
        button->setIconSize(size);
}

QIcon tabIcon(const QString& path, const QString& currentPath) {
    QIcon icon;
    const QPixmap normal(path);
    // Without the normal picture the icon stays null, which makes the constructor pick the
    // text-only style.
    if (normal.isNull())
        return icon;
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    // An empty or unloadable current picture falls back to the normal one, so checked and
    // unchecked tabs then look alike.
    const QPixmap current(currentPath.isEmpty() ? path : currentPath);
    icon.addPixmap(current.isNull() ? normal : current, QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace kelvarn
