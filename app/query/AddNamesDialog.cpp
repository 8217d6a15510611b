/*
 * Builds a dialog for pasting domain names one per line, and a coroutine that shows it and returns
 * the filtered names. ask fills its result from the accepted signal while it waits for the dialog
 * to close. It hands that result back only when the close code is Accepted.
 */
#include "query/AddNamesDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelvarn {

AddNamesDialog::AddNamesDialog(QWidget* parent)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("addNamesDialog"), 480);
    frame.title->setText(QStringLiteral("添加域名"));
    frame.message->hide();
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("addNamesText"));
    m_text->setPlaceholderText(QStringLiteral("每行一个域名"));
    m_text->setMinimumHeight(260);
    // The edit goes right after the hidden message label, taking the message's place in the
    // frame's body.
    frame.body->insertWidget(frame.body->indexOf(frame.message) + 1, m_text);
    setFocusProxy(m_text);
    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("addNamesCancel"));
    auto* confirm = DialogFrame::addButton(frame, *this, QStringLiteral("确定"),
                                           QStringLiteral("addNamesConfirm"), "primary");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList AddNamesDialog::namesIn(const QString& text) {
    // The expression is static, so it is built only once. Runs of CR and LF split alike, and
    // SkipEmptyParts drops the empty pieces. For example "a.com\r\n\r\nb" yields "a.com" and "b",
    // and then "b" is dropped for lacking a dot.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QStringList names;
    for (const QString& line : text.split(lineBreaks, Qt::SkipEmptyParts)) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && name.contains(u'.'))
            names.append(name);
    }
    return names;
}

QCoro::Task<std::optional<QStringList>> AddNamesDialog::ask(QWidget* parent) {
    QPointer<AddNamesDialog> dialog = new AddNamesDialog(parent);
    std::optional<QStringList> names;
    // names is captured by reference. The handler runs while this coroutine is suspended at the
    // co_await, so the local it writes to is still alive.
    connect(dialog, &QDialog::accepted, dialog,
            [&names, dialog] { names = namesIn(dialog->m_text->toPlainText()); });
    dialog->m_text->setFocus();
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // An empty optional and a rejected dialog both give nullopt. Confirming a text with no valid
    // lines gives an empty list, not nullopt.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return names;
}

} // namespace kelvarn
