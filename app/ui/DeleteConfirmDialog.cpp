/*
 * A delete confirmation with a warning icon: the shared frame is rearranged to put the icon beside
 * the title, and ask reports true only when the red button accepts.
 */
#include "ui/DeleteConfirmDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace kelvarn {

DeleteConfirmDialog::DeleteConfirmDialog(QWidget* parent, const QString& title,
                                         const QString& message)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("deleteConfirmDialog"), 400);
    frame.title->setObjectName(QStringLiteral("deleteConfirmTitle"));
    frame.title->setText(title);
    frame.message->setObjectName(QStringLiteral("deleteConfirmText"));
    frame.message->setText(message);

    // The warning icon stands before the title.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("deleteConfirmIcon"));
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/img/warning.png")));
    // The title is taken out of the body layout and placed in a row at index 0, so the icon sits
    // to its left while the message and buttons keep their order.
    frame.body->removeWidget(frame.title);
    titleRow->addWidget(icon);
    // A stretch of 1 lets the title take all the width the icon leaves.
    titleRow->addWidget(frame.title, 1);
    frame.body->insertLayout(0, titleRow);

    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("deleteConfirmCancel"));
    // The "danger" role sets a boolean property on the button, which style rules can match to
    // colour it red.
    auto* remove = DialogFrame::addButton(frame, *this, QStringLiteral("删除"),
                                          QStringLiteral("deleteConfirmDelete"), "danger");
    // Enter must not delete by accident: the default is to keep.
    cancel->setDefault(true);
    // Cancel and delete are the only buttons; every other way of ending the dialog goes through
    // reject or destruction.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> DeleteConfirmDialog::ask(QWidget* parent, QString title, QString message) {
    auto* dialog = new DeleteConfirmDialog(parent, title, message);
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // Both reject and destruction (nullopt) give false, so only the delete button returns true.
    co_return code == QDialog::Accepted;
}

} // namespace kelvarn
