/*
 * Builds the shared skeleton of the small dialogs: build lays out the title, the message and an
 * empty button row, then addButton fills that row in the order it is called.
 */
#include "ui/DialogFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

DialogFrame DialogFrame::build(QDialog& dialog, const QString& objectName, int width) {
    dialog.setObjectName(objectName);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFixedWidth(width);
    // Each dialog deletes itself when closed, so callers create it with new and never delete it.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QVBoxLayout(&dialog);
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(14);

    auto* title = new QLabel(&dialog);
    title->setProperty("role", QStringLiteral("title"));
    title->setWordWrap(true);
    auto* message = new QLabel(&dialog);
    message->setWordWrap(true);
    // Plain text shows any markup in the message literally.
    message->setTextFormat(Qt::PlainText);
    message->setProperty("role", QStringLiteral("message"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The stretch comes before every button, so buttons added later line up to the right.
    buttons->addStretch(1);
    body->addWidget(title);
    body->addWidget(message);
    body->addSpacing(4);
    body->addLayout(buttons);
    // The members are returned in their declared order: body, buttons, title, message.
    return {body, buttons, title, message};
}

QPushButton* DialogFrame::addButton(const DialogFrame& frame, QDialog& dialog, const QString& text,
                                    const QString& objectName, const char* role) {
    auto* button = new QPushButton(text, &dialog);
    button->setObjectName(objectName);
    button->setMinimumWidth(80);
    // The role becomes a boolean dynamic property named by it; nullptr adds none.
    if (role)
        button->setProperty(role, true);
    frame.buttons->addWidget(button);
    return button;
}

} // namespace kelvarn
