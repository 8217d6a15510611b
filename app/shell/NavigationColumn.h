#pragma once

#include <QWidget>

namespace kelvarn {

class IconTabBar;

// The shell's left column in the primary colour: the five tool pages at the top (objectNames
// "navItem0".."navItem4"), the greeting and "退出" ("logoutButton") at the bottom.
class NavigationColumn : public QWidget {
    Q_OBJECT
public:
    NavigationColumn(const QString& displayName, QWidget* parent = nullptr);

    void setCurrent(int page);

Q_SIGNALS:
    void pageChosen(int page);
    void logoutRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    IconTabBar* m_items = nullptr;
};

} // namespace kelvarn
