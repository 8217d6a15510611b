#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

namespace kelvarn {

// Bold title, message, "取消" (false) and a confirm button with the given label (true). A click
// outside does not close it. objectNames: "confirmDialog", "confirmDialogTitle",
// "confirmDialogText", "confirmDialogCancel", "confirmDialogConfirm".
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                  const QString& confirmLabel);

    static QCoro::Task<bool> ask(QWidget* parent, QString title, QString message,
                                 QString confirmLabel);
};

} // namespace kelvarn
