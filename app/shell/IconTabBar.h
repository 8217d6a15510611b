#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace kelvarn {

struct IconTab {
    QString label;
    QString objectName;
    QIcon icon; // its On state is drawn on the current tab
};

// A column of tabs, each an icon above its label, one of them current. The style sheet draws
// the current one through :checked.
class IconTabBar : public QWidget {
    Q_OBJECT
public:
    IconTabBar(const QList<IconTab>& tabs, QWidget* parent = nullptr);

    int current() const;
    void setCurrent(int index);
    void setIconSize(QSize size);

Q_SIGNALS:
    void activated(int index);

private:
    QButtonGroup* m_group = nullptr;
    QList<QToolButton*> m_buttons;
};

// The tab picture at path with path-hover for the current tab; null pictures leave the tab
// without one.
QIcon tabIcon(const QString& path, const QString& currentPath = {});

} // namespace kelvarn
