#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;

namespace kelvarn {

struct CheckChoice {
    QString label;
    QString value;
};

// A "全选" box above a grid of choices, three per row. "全选" shows ticked when all are ticked,
// empty when none and mixed otherwise; clicking it ticks all unless all are ticked, then none.
// objectNames: prefix + "All", prefix + "_" + value for each choice.
class CheckGroupView : public QWidget {
    Q_OBJECT
public:
    CheckGroupView(const QString& objectPrefix, QList<CheckChoice> choices,
                   QWidget* parent = nullptr);

    QStringList checkedValues() const; // in choice order
    void setCheckedValues(const QStringList& values);
    QCheckBox* allBox() const { return m_all; }

Q_SIGNALS:
    void changedByUser();

private:
    void refreshAllBox();
    void toggleAll();

    QList<CheckChoice> m_choices;
    QCheckBox* m_all;
    QList<QCheckBox*> m_boxes;
};

} // namespace kelvarn
