/*
 * A two-button yes/no dialog built on the shared DialogFrame; ask creates one, opens it through
 * openAndAwait and turns the way it ended into a bool.
 */
#include "ui/ConfirmDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QLabel>
#include <QPushButton>

namespace kelvarn {

ConfirmDialog::ConfirmDialog(QWidget* parent, const QString& title, const QString& message,
                             const QString& confirmLabel)
    : QDialog(parent) {
    // build makes the dialog window-modal, fixes its width at 400 and sets delete-on-close.
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("confirmDialog"), 400);
    frame.title->setObjectName(QStringLiteral("confirmDialogTitle"));
    frame.title->setText(title);
    frame.message->setObjectName(QStringLiteral("confirmDialogText"));
    frame.message->setText(message);
    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("confirmDialogCancel"));
    auto* confirm = DialogFrame::addButton(frame, *this, confirmLabel,
                                           QStringLiteral("confirmDialogConfirm"), "primary");
    // The confirm button is the default, so Enter accepts.
    confirm->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget* parent, QString title, QString message,
                                     QString confirmLabel) {
    // Nothing owns the dialog here: it deletes itself once closed because build set
    // delete-on-close.
    auto* dialog = new ConfirmDialog(parent, title, message, confirmLabel);
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // A destroyed dialog yields nullopt, which does not equal Accepted, so it counts as false,
    // like cancel.
    co_return code == QDialog::Accepted;
}

} // namespace kelvarn
