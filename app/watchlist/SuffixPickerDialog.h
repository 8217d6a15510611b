#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QStringList>

#include <optional>

class QCheckBox;

namespace kelvarn {

// "选择后缀": a box "全部" and one box per offered suffix, starting from those already chosen.
// "全部" shows whether all, none or some are ticked; a click on it ticks all unless all are,
// then none. "确定" gives the ticked suffixes in offered order, "取消" nothing.
// objectNames: "suffixPickerDialog", "suffixPickerAll", "suffixPickerEmpty",
// "suffixPickerItem" (each suffix box, its text the suffix), "suffixPickerCancel",
// "suffixPickerConfirm".
class SuffixPickerDialog : public QDialog {
    Q_OBJECT
public:
    SuffixPickerDialog(QWidget* parent, const QStringList& offered, const QStringList& chosen);

    static QCoro::Task<std::optional<QStringList>> ask(QWidget* parent, QStringList offered,
                                                       QStringList chosen);
    QStringList ticked() const;

private:
    void showAllState();

    QCheckBox* m_all = nullptr;
    QList<QCheckBox*> m_items;
};

} // namespace kelvarn
