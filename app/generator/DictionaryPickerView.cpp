/*
 * Fills the button's menu from group and dictionary data, and records the chosen dictionary's
 * content and label when an entry is triggered. The button stays disabled until setTree first
 * runs.
 */
#include "generator/DictionaryPickerView.h"

#include <QMenu>

namespace kelvarn {

DictionaryPickerView::DictionaryPickerView(QWidget* parent)
    : QPushButton(QStringLiteral("请选择字典"), parent)
    , m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("dictionaryPicker"));
    m_menu->setObjectName(QStringLiteral("dictionaryMenu"));
    setMenu(m_menu);
    setEnabled(false);
}

void DictionaryPickerView::setTree(const QList<DictionaryGroup>& groups) {
    // Clearing first lets setTree run again without duplicate entries. The content of an earlier
    // choice is kept until a new entry is triggered.
    m_menu->clear();
    for (const DictionaryGroup& group : groups) {
        QMenu* submenu = m_menu->addMenu(group.name);
        submenu->setObjectName(QStringLiteral("dictionaryGroup_") + QString::number(group.id));
        for (const DictionaryRow& dictionary : group.children) {
            QAction* entry = submenu->addAction(dictionary.name + QStringLiteral(" (") +
                                                QString::number(dictionary.contentNum) + u')');
            entry->setObjectName(QStringLiteral("dictionary_") + QString::number(dictionary.id));
            const QString label = group.name + QStringLiteral(" / ") + dictionary.name;
            // The label and content are captured by value, so the choice does not depend on the
            // groups list passed in.
            connect(entry, &QAction::triggered, this, [this, label, content = dictionary.content] {
                m_content = content;
                setText(label);
            });
        }
    }
    setEnabled(true);
}

} // namespace kelvarn
