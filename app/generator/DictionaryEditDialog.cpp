/*
 * Edits one dictionary: its name, its group from a combo filled with the given groups, and its
 * words, one per line. run creates the dialog, which deletes itself on close, starts load for an
 * existing dictionary and awaits the result. For an existing dictionary the words live in m_pages,
 * and the text box shows one page at a time. That page is merged back before each page turn and
 * before saving, while a new dictionary takes the text box as typed. save checks the input, adds
 * or updates the row through the store, and accepts on success.
 */
#include "generator/DictionaryEditDialog.h"

#include "generator/DictionarySaveRules.h"
#include "generator/DictionaryStore.h"
#include "settings/SensitiveWordFilter.h"
#include "settings/UsageEvents.h"
#include "ui/DialogAwait.h"
#include "ui/NoticeBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// How many comma-separated words of the saved content go into the usage event.
constexpr qsizetype kUsageWords = 1000;

// Error labels start hidden; save or load shows them when something fails.
QLabel* errorLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty("role", QStringLiteral("error"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("dictionaryFieldLabel"));
    return label;
}

} // namespace

DictionaryEditDialog::DictionaryEditDialog(QWidget* parent, DictionaryStore& store,
                                           QList<DictionaryRow> groups,
                                           std::optional<qint64> dictionaryId,
                                           std::optional<qint64> groupId)
    : QDialog(parent)
    , m_store(store)
    , m_groups(std::move(groups))
    , m_dictionaryId(dictionaryId)
    , m_name(new QLineEdit(this))
    , m_nameError(errorLabel(QStringLiteral("dictionaryNameError"), this))
    , m_group(new QComboBox(this))
    , m_content(new QPlainTextEdit(this))
    , m_contentError(errorLabel(QStringLiteral("dictionaryContentError"), this))
    , m_paging(new QWidget(this))
    , m_pagingLine(new QLabel(m_paging))
    , m_previous(new QPushButton(QStringLiteral("上一页"), m_paging))
    , m_next(new QPushButton(QStringLiteral("下一页"), m_paging))
    , m_save(new QPushButton(QStringLiteral("保存"), this)) {
    setObjectName(QStringLiteral("dictionaryDialog"));
    resize(560, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    auto* title =
        new QLabel(dictionaryId ? QStringLiteral("修改字典") : QStringLiteral("新增字典"), this);
    title->setObjectName(QStringLiteral("dictionaryDialogTitle"));
    title->setProperty("role", QStringLiteral("title"));
    layout->addWidget(title);

    layout->addWidget(fieldLabel(QStringLiteral("字典名称"), this));
    m_name->setObjectName(QStringLiteral("dictionaryName"));
    m_name->setPlaceholderText(QStringLiteral("请输入字典名称"));
    layout->addWidget(m_name);
    layout->addWidget(m_nameError);

    layout->addWidget(fieldLabel(QStringLiteral("所属分组"), this));
    m_group->setObjectName(QStringLiteral("dictionaryGroup"));
    for (const DictionaryRow& group : std::as_const(m_groups))
        m_group->addItem(group.name, group.id);
    // A groupId missing from the groups falls back to the first group, or to no selection when
    // there are no groups.
    const int preset = groupId ? m_group->findData(*groupId) : -1;
    m_group->setCurrentIndex(preset >= 0 ? preset : (m_groups.isEmpty() ? -1 : 0));
    layout->addWidget(m_group);

    layout->addWidget(fieldLabel(QStringLiteral("字典内容（每行一个）"), this));
    m_content->setObjectName(QStringLiteral("dictionaryContent"));
    m_content->setPlaceholderText(QStringLiteral("每行一个词条"));
    m_content->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_content, 1);
    layout->addWidget(m_contentError);

    m_paging->setObjectName(QStringLiteral("dictionaryPaging"));
    auto* paging = new QHBoxLayout(m_paging);
    paging->setContentsMargins(0, 0, 0, 0);
    m_pagingLine->setProperty("role", QStringLiteral("hint"));
    m_previous->setObjectName(QStringLiteral("dictionaryPreviousPage"));
    m_next->setObjectName(QStringLiteral("dictionaryNextPage"));
    // No button in the dialog is auto-default, so pressing Enter in the name field clicks none of
    // them.
    for (QPushButton* button : {m_previous, m_next})
        button->setAutoDefault(false);
    paging->addWidget(m_pagingLine, 1);
    paging->addWidget(m_previous);
    paging->addWidget(m_next);
    layout->addWidget(m_paging);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("dictionaryCancel"));
    cancel->setAutoDefault(false);
    m_save->setObjectName(QStringLiteral("dictionarySave"));
    m_save->setProperty("primary", true);
    m_save->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { turnPage(1); });
    // Typing in the name clears a name error shown by save.
    connect(m_name, &QLineEdit::textEdited, m_nameError, &QLabel::hide);
    // Applies the initial state of m_pages to the text box and paging row before any load.
    showPage();
}

QCoro::Task<bool> DictionaryEditDialog::run(QWidget* parent, DictionaryStore& store,
                                            QList<DictionaryRow> groups,
                                            std::optional<qint64> dictionaryId,
                                            std::optional<qint64> groupId) {
    auto* dialog =
        new DictionaryEditDialog(parent, store, std::move(groups), dictionaryId, groupId);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // load is started without being awaited. It runs to its first suspension, and the dialog then
    // opens while the dictionary is fetched.
    if (dictionaryId)
        dialog->load();
    const std::optional<int> result = co_await openAndAwait(*dialog);
    // Any outcome other than Accepted, including no result, gives false.
    co_return result == QDialog::Accepted;
}

QCoro::Task<void> DictionaryEditDialog::load() {
    // The dialog can be closed and deleted while a fetch is pending. self becomes null then, and
    // each resume checks it before touching members.
    QPointer<DictionaryEditDialog> self(this);
    // Save is re-enabled once the fetch returns, even when no row comes back, but not after a
    // failure.
    m_save->setEnabled(false);
    try {
        const std::optional<DictionaryRow> row = co_await m_store.getDictionary(*m_dictionaryId);
        if (!self)
            co_return;
        if (row) {
            m_name->setText(row->name);
            const int group = m_group->findData(row->pid);
            if (group >= 0)
                m_group->setCurrentIndex(group);
            // All words go into the pager, and the text box only ever shows the current page.
            m_pages = DictionaryWordPages(dictionaryWords(row->content));
            showPage();
        }
        m_save->setEnabled(true);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_contentError->setText(QStringLiteral("字典内容加载失败：") +
                                QString::fromUtf8(error.what()));
        m_contentError->show();
    }
}

void DictionaryEditDialog::turnPage(int delta) {
    // The visible page is merged back before moving, so edits on the page being left are kept.
    m_pages.mergeBack(m_content->toPlainText());
    m_pages.setPage(m_pages.page() + delta);
    showPage();
}

void DictionaryEditDialog::showPage() {
    m_content->setPlainText(m_pages.pageText());
    m_paging->setVisible(m_pages.needsPaging());
    m_pagingLine->setText(m_pages.pagingLine());
    m_previous->setEnabled(m_pages.page() > 0);
    // With pageCount 3, the next button is enabled on pages 0 and 1 and disabled on page 2.
    m_next->setEnabled(m_pages.page() < m_pages.pageCount() - 1);
}

void DictionaryEditDialog::notify(const QString& text, bool longer) {
    // Posts on the parent widget when there is one, otherwise on the dialog; longer picks the
    // result kind of notice over the hint kind.
    NoticeBar::post(parentWidget() ? parentWidget() : this,
                    Notice{text, longer ? Notice::kResult : Notice::kHint, false, {}, {}});
}

QCoro::Task<void> DictionaryEditDialog::save() {
    // m_saving ignores a second click while a save is running. It is reset only on failure, since
    // a successful save closes the dialog.
    if (m_saving)
        co_return;
    const int groupIndex = m_group->currentIndex();
    // -1 means no group is selected. m_groups and the combo items share indexes because the combo
    // was filled from m_groups in order.
    const DictionaryRow* group = groupIndex >= 0 ? &m_groups[groupIndex] : nullptr;
    QStringList words;
    if (m_dictionaryId) {
        // Folds the visible page into the pager first, so the saved words include its edits.
        m_pages.mergeBack(m_content->toPlainText());
        words = m_pages.words();
    } else {
        words = dictionaryWords(m_content->toPlainText());
    }
    const DictionarySaveCheck check =
        checkDictionarySave(m_name->text(), group && group->isSystem, words,
                            [](QStringView text) { return containsSensitiveWord(text); });
    if (!check.nameError.isEmpty()) {
        m_nameError->setText(check.nameError);
        m_nameError->show();
        co_return;
    }
    if (!check.canSave()) {
        notify(check.notice, group && group->isSystem);
        co_return;
    }
    // With no group there is nothing to save into. This check comes after the others, so their
    // errors still show.
    if (!group)
        co_return;
    // A save that passes with some words filtered still posts the check's notice, in the short
    // kind.
    if (check.wordsFiltered)
        notify(check.notice);
    QPointer<DictionaryEditDialog> self(this);
    m_saving = true;
    try {
        if (m_dictionaryId) {
            DictionaryChange change;
            change.pid = group->id;
            change.name = check.name;
            change.content = check.content;
            co_await m_store.updateDictionaryRow(*m_dictionaryId, std::move(change));
        } else {
            co_await m_store.addDictionaryRow(check.name, group->id, check.content);
        }
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_saving = false;
        m_contentError->setText(QStringLiteral("保存失败：") + QString::fromUtf8(error.what()));
        m_contentError->show();
        co_return;
    }
    // section with fields 0 to kUsageWords - 1 keeps at most the first 1000 comma-separated words
    // of the saved content.
    reportUsageEvent(5, check.content.section(u',', 0, kUsageWords - 1), 1, 7);
    // The usage event is reported even if the dialog closed during the save; only accept needs the
    // dialog to still exist.
    if (self)
        accept();
}

} // namespace kelvarn
