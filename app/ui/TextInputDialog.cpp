/*
 * Builds a single-line text dialog and runs it as a coroutine. The title and description are
 * hidden when empty, and the field is capped at kMaxLength. ask reads the trimmed text on accept,
 * waits for the dialog to close, and returns the text, or nothing on cancel or when no accepted
 * code comes back.
 */
#include "ui/TextInputDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

TextInputDialog::TextInputDialog(QWidget* parent, const TextInputRequest& request)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("textInputDialog"), 400);
    frame.title->setObjectName(QStringLiteral("textInputTitle"));
    frame.title->setText(request.title);
    frame.title->setVisible(!request.title.isEmpty());
    frame.message->setObjectName(QStringLiteral("textInputDescription"));
    frame.message->setText(request.description);
    frame.message->setVisible(!request.description.isEmpty());

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("textInputField"));
    m_field->setMaxLength(kMaxLength);
    m_field->setPlaceholderText(request.hint);
    // The initial text is cut to the same limit the field enforces, so the shown value is one the
    // user could have typed.
    m_field->setText(request.initialText.left(kMaxLength));
    // With everything selected, the first key typed replaces the initial text.
    m_field->selectAll();
    frame.body->insertWidget(frame.body->indexOf(frame.message) + 1, m_field);
    setFocusProxy(m_field);

    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("textInputCancel"));
    auto* confirm = DialogFrame::addButton(frame, *this, QStringLiteral("确定"),
                                           QStringLiteral("textInputConfirm"), "primary");
    // As the default button, "确定" also takes Enter from the line edit.
    confirm->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QString TextInputDialog::trimmedText() const {
    return m_field->text().trimmed();
}

QCoro::Task<std::optional<QString>> TextInputDialog::ask(QWidget* parent,
                                                         TextInputRequest request) {
    QPointer<TextInputDialog> dialog = new TextInputDialog(parent, request);
    // The dialog deletes itself on close, after finished: read the text while it is there.
    std::optional<QString> text;
    // Reads the text on accept, with the dialog as the context so the connection ends with it. A
    // text left as only spaces gives an empty string, not nothing.
    connect(dialog, &QDialog::accepted, dialog, [&text, dialog] { text = dialog->trimmedText(); });
    dialog->m_field->setFocus();
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // An empty or non-accepted code gives nothing.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return text;
}

} // namespace kelvarn
