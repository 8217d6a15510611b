#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

namespace kelvarn {

// Warning icon, bold title, message, "取消" (false) and a red "删除" (true). A click outside does
// not close it; any other way of closing it counts as false.
// objectNames: "deleteConfirmDialog", "deleteConfirmTitle", "deleteConfirmText",
// "deleteConfirmCancel", "deleteConfirmDelete".
class DeleteConfirmDialog : public QDialog {
    Q_OBJECT
public:
    DeleteConfirmDialog(QWidget* parent, const QString& title, const QString& message);

    static QCoro::Task<bool> ask(QWidget* parent, QString title, QString message);
};

} // namespace kelvarn
