#pragma once

#include "generator/DictionaryRow.h"

#include <QPushButton>

class QMenu;

namespace kelvarn {

// The button that opens the dictionary menu: one submenu per group, one entry per dictionary
// (name and word count). It shows "请选择字典" until a dictionary is chosen, then its group and
// name. objectNames: "dictionaryPicker", "dictionaryMenu", entries "dictionary_<id>".
class DictionaryPickerView : public QPushButton {
    Q_OBJECT
public:
    explicit DictionaryPickerView(QWidget* parent = nullptr);

    // Enables the picker; an empty tree leaves it without entries.
    void setTree(const QList<DictionaryGroup>& groups);
    // The chosen dictionary's stored content; empty before a choice.
    const QString& chosenContent() const { return m_content; }

private:
    QMenu* m_menu;
    QString m_content;
};

} // namespace kelvarn
