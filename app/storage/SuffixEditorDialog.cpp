/*
 * Implements the dialog that adds or edits one suffix record. The constructor places the three
 * fields and an error label into the body that DialogFrame builds. save() hands the entries, the
 * edited record and the current list to validateSuffixEdit; on a message it shows it and stays
 * open, and on a record it stores it in m_record and accepts. ask() creates the dialog, awaits
 * openAndAwait, and returns the record only when the dialog closed as accepted.
 */
#include "storage/SuffixEditorDialog.h"

#include "lookup/LookupTables.h"
#include "settings/SensitiveWordFilter.h"
#include "storage/SuffixSettings.h"
#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace kelvarn {

namespace {

// The examples under the fields come from the built-in .com entries.
QString whoisExample() {
    // The hint follows the built-in .com WHOIS entry, so it changes whenever that table changes.
    return QStringLiteral("例如 ") + LookupTables::builtIn().whoisServer(QStringLiteral("com"));
}

QString rdapExample() {
    // Only the host of the .com RDAP base is shown, followed by "/domain/". Any path in the base
    // is left out.
    const QUrl base(LookupTables::builtIn().rdapBase(QStringLiteral("com")));
    return QStringLiteral("例如 https://") + base.host() + QStringLiteral("/domain/");
}

QLineEdit* field(QWidget* parent, const QString& name, const QString& hint, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

SuffixEditorDialog::SuffixEditorDialog(QWidget* parent, std::optional<SuffixSetting> editing,
                                       QList<SuffixSetting> current)
    : QDialog(parent)
    , m_editing(std::move(editing))
    , m_current(std::move(current)) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("suffixEditorDialog"), 460);
    frame.title->setText(m_editing ? QStringLiteral("编辑后缀") : QStringLiteral("新增后缀"));
    frame.message->hide();
    // When adding, a default SuffixSetting supplies the initial field texts.
    const SuffixSetting shown = m_editing.value_or(SuffixSetting{});
    m_suffix = field(this, QStringLiteral("suffixEditorSuffix"), QStringLiteral("例如 .com"),
                     shown.suffix);
    m_whois = field(this, QStringLiteral("suffixEditorWhois"), whoisExample(), shown.whoisServer);
    m_rdap = field(this, QStringLiteral("suffixEditorRdap"), rdapExample(), shown.rdapUrl);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setSpacing(12);
    form->addRow(QStringLiteral("后缀"), m_suffix);
    form->addRow(QStringLiteral("WHOIS 服务器"), m_whois);
    form->addRow(QStringLiteral("RDAP 地址"), m_rdap);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("suffixEditorError"));
    m_error->setProperty("role", QStringLiteral("error"));
    // The form goes directly after the hidden message label, and the error label goes after the
    // form.
    const int at = frame.body->indexOf(frame.message) + 1;
    frame.body->insertLayout(at, form);
    frame.body->insertWidget(at + 1, m_error);
    // Only edits to the suffix field clear the error. Editing the WHOIS or RDAP field leaves the
    // message shown.
    connect(m_suffix, &QLineEdit::textEdited, m_error, &QLabel::clear);

    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("suffixEditorCancel"));
    auto* save = DialogFrame::addButton(frame, *this, QStringLiteral("保存"),
                                        QStringLiteral("suffixEditorSave"), "primary");
    // As the default button, "保存" is what Enter triggers.
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &SuffixEditorDialog::save);
    setFocusProxy(m_suffix);
}

void SuffixEditorDialog::save() {
    // The edited record is passed so that keeping its own suffix does not count as taken.
    // Sensitive words are checked with containsSensitiveWord.
    const auto outcome = validateSuffixEdit(
        {m_suffix->text(), m_whois->text(), m_rdap->text()}, m_editing ? &*m_editing : nullptr,
        m_current, [](QStringView text) { return containsSensitiveWord(text); });
    if (const auto* message = std::get_if<QString>(&outcome)) {
        m_error->setText(*message);
        return;
    }
    m_record = std::get<SuffixSetting>(outcome);
    accept();
}

QCoro::Task<std::optional<SuffixSetting>>
SuffixEditorDialog::ask(QWidget* parent, std::optional<SuffixSetting> editing,
                        QList<SuffixSetting> current) {
    // A QPointer becomes null if the dialog is destroyed, instead of dangling.
    QPointer<SuffixEditorDialog> dialog =
        new SuffixEditorDialog(parent, std::move(editing), std::move(current));
    std::optional<SuffixSetting> record;
    // The record is copied when accepted is emitted, before openAndAwait resumes. The local it
    // writes to lives in this coroutine's frame.
    connect(dialog, &QDialog::accepted, dialog, [&record, dialog] { record = dialog->record(); });
    dialog->m_suffix->setFocus();
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // An empty code and a rejected dialog both give no record.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return record;
}

} // namespace kelvarn
