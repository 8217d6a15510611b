/*
 * Builds a dialog with a multi-line box for names, one per line, and runs it as a coroutine. ask
 * creates the dialog, reads the box when the dialog is accepted, waits for it to close, and
 * returns the names only on accept. namesIn is the filter for that text: it keeps the trimmed
 * lines that contain a dot.
 */
#include "ui/NameListDialog.h"

#include "storage/TextLines.h"
#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

NameListDialog::NameListDialog(QWidget* parent, const NameListRequest& request)
    : QDialog(parent) {
    const DialogFrame frame =
        DialogFrame::build(*this, request.name + QStringLiteral("Dialog"), request.width);
    frame.title->setText(request.title);
    // The message label stays in the layout while hidden, so it still marks the place where the
    // text box is inserted.
    frame.message->hide();
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(request.name + QStringLiteral("Text"));
    m_text->setPlaceholderText(QStringLiteral("每行一个域名"));
    m_text->setMinimumHeight(request.textHeight);
    frame.body->insertWidget(frame.body->indexOf(frame.message) + 1, m_text);
    // Focus given to the dialog goes straight to the text box.
    setFocusProxy(m_text);
    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          request.name + QStringLiteral("Cancel"));
    auto* confirm = DialogFrame::addButton(frame, *this, QStringLiteral("确定"),
                                           request.name + QStringLiteral("Confirm"), "primary");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList NameListDialog::namesIn(QStringView text) {
    QStringList names = trimmedLines(text);
    // Only the presence of a dot is checked. Of the lines "example.com" and "localhost", only
    // "example.com" stays, and a lone "." would stay too.
    names.removeIf([](const QString& name) { return !name.contains(u'.'); });
    return names;
}

QCoro::Task<std::optional<QStringList>> NameListDialog::ask(QWidget* parent,
                                                            NameListRequest request) {
    QPointer<NameListDialog> dialog = new NameListDialog(parent, request);
    // The dialog deletes itself once closed, so the names are read when it is accepted.
    std::optional<QStringList> names;
    // The dialog is the connection's context, so the lambda is disconnected once the dialog is
    // destroyed.
    connect(dialog, &QDialog::accepted, dialog,
            [&names, dialog] { names = namesIn(dialog->m_text->toPlainText()); });
    dialog->m_text->setFocus();
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // An empty code counts the same as a rejection and also gives nothing.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return names;
}

} // namespace kelvarn
