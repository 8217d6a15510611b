/*
 * Builds a small form for adding or renaming a group: a name box, an error label, and cancel and
 * save buttons. Saving checks the name, then adds or renames the group through the store and
 * accepts the dialog. run creates the dialog with delete-on-close and awaits its result, so
 * callers only learn whether the group was saved. m_saving blocks a second save while the store
 * call is pending. It is cleared only on failure, because success closes the dialog.
 */
#include "generator/DictionaryGroupDialog.h"

#include "generator/DictionarySaveRules.h"
#include "generator/DictionaryStore.h"
#include "settings/SensitiveWordFilter.h"
#include "ui/DialogAwait.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

namespace {
// The line edit's max length enforces this too, so a typed name never exceeds it, even before
// trimming.
constexpr int kMaxNameLength = 20;
}

DictionaryGroupDialog::DictionaryGroupDialog(QWidget* parent, DictionaryStore& store,
                                             std::optional<qint64> groupId, const QString& name)
    : QDialog(parent)
    , m_store(store)
    , m_groupId(groupId)
    , m_name(new QLineEdit(name, this))
    , m_error(new QLabel(this)) {
    setObjectName(QStringLiteral("groupDialog"));
    setFixedWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto* title = new QLabel(
        groupId ? QStringLiteral("修改字典分组名称") : QStringLiteral("新增字典分组"), this);
    title->setObjectName(QStringLiteral("groupDialogTitle"));
    title->setProperty("role", QStringLiteral("title"));
    layout->addWidget(title);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setPlaceholderText(QStringLiteral("请输入字典分组名称"));
    m_name->setMaxLength(kMaxNameLength);
    layout->addWidget(m_name);
    m_error->setObjectName(QStringLiteral("groupNameError"));
    m_error->setProperty("role", QStringLiteral("error"));
    m_error->hide();
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("groupCancel"));
    cancel->setAutoDefault(false);
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("groupSave"));
    saveButton->setProperty("primary", true);
    saveButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Any edit hides a shown error, so a message only stands while the text it was computed from
    // is unchanged.
    connect(m_name, &QLineEdit::textEdited, m_error, &QLabel::hide);
}

QCoro::Task<void> DictionaryGroupDialog::save() {
    if (m_saving)
        co_return;
    const QString error = groupNameError(
        m_name->text(), [](QStringView text) { return containsSensitiveWord(text); });
    if (!error.isEmpty()) {
        m_error->setText(error);
        m_error->show();
        co_return;
    }
    // The dialog can be closed and deleted while the store call is pending. The guarded pointer
    // tells, after the await, whether members may still be touched.
    QPointer<DictionaryGroupDialog> self(this);
    const QString name = m_name->text().trimmed();
    m_saving = true;
    try {
        // A group id means a rename, so only the name field of the change is set.
        if (m_groupId) {
            DictionaryChange change;
            change.name = name;
            co_await m_store.updateDictionaryRow(*m_groupId, std::move(change));
        } else {
            // New groups are added with parent 0, which is what makes a row count as a group.
            co_await m_store.addDictionaryRow(name, 0);
        }
    } catch (const std::exception& failure) {
        if (!self)
            co_return;
        m_saving = false;
        m_error->setText(QStringLiteral("保存失败：") + QString::fromUtf8(failure.what()));
        m_error->show();
        co_return;
    }
    if (self)
        accept();
}

QCoro::Task<bool> DictionaryGroupDialog::run(QWidget* parent, DictionaryStore& store,
                                             std::optional<qint64> groupId, QString name) {
    auto* dialog = new DictionaryGroupDialog(parent, store, groupId, name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<int> result = co_await openAndAwait(*dialog);
    co_return result == QDialog::Accepted;
}

} // namespace kelvarn
