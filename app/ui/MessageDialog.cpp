/*
 * A one-button notice dialog on the shared frame; inform opens it through openAndAwait and resumes
 * however it ends.
 */
#include "ui/MessageDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QLabel>
#include <QPushButton>

namespace kelvarn {

MessageDialog::MessageDialog(QWidget* parent, const QString& title, const QString& text,
                             const QString& buttonText)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("messageDialog"), 400);
    frame.title->setObjectName(QStringLiteral("messageDialogTitle"));
    frame.title->setText(title);
    frame.message->setObjectName(QStringLiteral("messageDialogText"));
    frame.message->setText(text);
    auto* button = DialogFrame::addButton(frame, *this, buttonText,
                                          QStringLiteral("messageDialogButton"), "primary");
    // The only button is the default, so Enter closes the dialog.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<void> MessageDialog::inform(QWidget* parent, QString title, QString text,
                                        QString buttonText) {
    auto* dialog = new MessageDialog(parent, title, text, buttonText);
    // The result code is ignored: accepting, Esc and destruction all simply resume the caller.
    co_await openAndAwait(*dialog);
}

} // namespace kelvarn
