/*
 * Shows the counts of expired and soon-expiring followed domains and reports whether the user
 * chose to view them. The constructor reuses the shared dialog frame and hides its message label.
 * It moves the title into a row behind a warning icon and inserts one line for each non-zero
 * count, plus a fixed line of advice. ask creates the dialog and awaits its result code through
 * openAndAwait.
 */
#include "shell/ExpiryReminderDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

QLabel* line(QDialog* dialog, const QString& text, const QString& objectName, const char* role) {
    auto* label = new QLabel(text, dialog);
    label->setObjectName(objectName);
    // Plain text keeps the texts from being read as rich text; the optional role is set as the
    // dynamic property "role", "error" or "hint" for the count lines.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (role)
        label->setProperty("role", QString::fromLatin1(role));
    return label;
}

} // namespace

ExpiryReminderDialog::ExpiryReminderDialog(QWidget* parent, const ReminderCounts& counts)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("expiryReminder"), 400);
    frame.title->setObjectName(QStringLiteral("reminderTitle"));
    frame.title->setText(QStringLiteral("关注域名到期提醒"));
    frame.message->hide();

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("reminderIcon"));
    QPixmap warning(QStringLiteral(":/assets/img/warning.png"));
    if (warning.isNull())
        warning = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(22, 22);
    icon->setPixmap(warning.scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The title leaves the body before it joins the row, so it is not laid out in two places; the
    // row then goes in at the top of the body.
    frame.body->removeWidget(frame.title);
    titleRow->addWidget(icon);
    titleRow->addWidget(frame.title, 1);
    frame.body->insertLayout(0, titleRow);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    if (counts.expired > 0)
        lines->addWidget(line(this,
                              QStringLiteral("• 您有 %1 个关注域名已过期").arg(counts.expired),
                              QStringLiteral("reminderExpired"), "error"));
    if (counts.expiring > 0)
        lines->addWidget(
            line(this, QStringLiteral("• 您有 %1 个关注域名将在 30 天内到期").arg(counts.expiring),
                 QStringLiteral("reminderExpiring"), "hint"));
    lines->addWidget(line(this, QStringLiteral("建议您及时处理，以免遗忘。"),
                          QStringLiteral("reminderAdvice"), nullptr));
    // The hidden message still sits in the body, so its index marks where the lines go. Example:
    // expired 0 and expiring 3 give only the "hint" line and the advice.
    frame.body->insertLayout(frame.body->indexOf(frame.message) + 1, lines);

    auto* later = DialogFrame::addButton(frame, *this, QStringLiteral("稍后处理"),
                                         QStringLiteral("reminderLater"));
    auto* view = DialogFrame::addButton(frame, *this, QStringLiteral("立即查看"),
                                        QStringLiteral("reminderView"), "primary");
    view->setDefault(true);
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    connect(view, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> ExpiryReminderDialog::ask(QWidget* parent, ReminderCounts counts) {
    auto* dialog = new ExpiryReminderDialog(parent, counts);
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // An empty result compares unequal to Accepted, so it counts as false, the same as "稍后处理".
    co_return code == QDialog::Accepted;
}

} // namespace kelvarn
