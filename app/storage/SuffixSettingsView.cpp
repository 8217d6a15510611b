/*
 * Shows the suffix list as a read-only table on the second page of a stack whose first page is a
 * spinner, and turns each edit, deletion and restore into a save. A change works on a copy of
 * m_settings and goes through store, or straight to afterSave. Only a successful save calls
 * onSuffixesChanged and redraws the table. Each coroutine holds a QPointer to the view and stops
 * after an await if the widget has gone, since the dialogs and the database can outlast it.
 */
#include "storage/SuffixSettingsView.h"

#include "storage/SuffixEditorDialog.h"
#include "storage/SuffixSettings.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/BusySpinner.h"
#include "ui/ConfirmDialog.h"
#include "ui/DeleteConfirmDialog.h"
#include "ui/NoticeBar.h"
#include "ui/Theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Column indexes of the model; ColumnCount sizes the model and must stay last.
enum Column { SuffixColumn, WhoisColumn, RdapColumn, ActionColumn, ColumnCount };

// Empty text shows as "-" while the tooltip keeps the real text. Cells are not editable, since all
// changes go through the editor dialog.
QStandardItem* cell(const QString& text) {
    auto* item = new QStandardItem(text.isEmpty() ? QStringLiteral("-") : text);
    item->setToolTip(text);
    item->setEditable(false);
    return item;
}

// The suffix property lets a row's button be found by the suffix it acts on.
QPushButton* rowAction(const QString& text, const QString& name, const QString& suffix,
                       QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("link", true);
    button->setProperty("suffix", suffix);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A red result notice whose text is the fixed prefix followed by the exception message.
void notifyFailure(QWidget* context, const std::exception& error) {
    NoticeBar::post(context, Notice{QStringLiteral("保存失败: ") + QString::fromUtf8(error.what()),
                                    Notice::kResult,
                                    true,
                                    {},
                                    {}});
}

} // namespace

SuffixSettingsView::SuffixSettingsView(WorkspaceDatabase& workspace,
                                       std::function<void()> onSuffixesChanged, QWidget* parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_onSuffixesChanged(std::move(onSuffixesChanged)) {
    setObjectName(QStringLiteral("suffixSettings"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Page 0 is the spinner and page 1 the table. reload and showSettings switch pages by these
    // indexes, so the order of the addWidget calls matters.
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    auto* loading = new QWidget(m_stack);
    loading->setObjectName(QStringLiteral("suffixSettingsLoading"));
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new BusySpinner(32, Theme::primary, loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto* page = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("后缀设置"), page);
    title->setProperty("role", QStringLiteral("title"));
    m_count = new QLabel(page);
    m_count->setObjectName(QStringLiteral("suffixSettingsCount"));
    m_count->setProperty("role", QStringLiteral("hint"));
    auto* restore = new QPushButton(QStringLiteral("恢复默认"), page);
    restore->setObjectName(QStringLiteral("suffixSettingsRestore"));
    connect(restore, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    auto* add = new QPushButton(QStringLiteral("新增后缀"), page);
    add->setObjectName(QStringLiteral("suffixSettingsAdd"));
    add->setProperty("primary", true);
    connect(add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    header->addWidget(title);
    header->addSpacing(8);
    header->addWidget(m_count, 0, Qt::AlignBottom);
    header->addStretch(1);
    header->addWidget(restore);
    header->addWidget(add);
    layout->addLayout(header);

    // The model is parented to the view and the table to the page, so both go away with the view.
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("后缀"), QStringLiteral("WHOIS 服务器"),
                                        QStringLiteral("RDAP 地址"), QStringLiteral("操作")});
    m_table = new QTableView(page);
    m_table->setObjectName(QStringLiteral("suffixSettingsTable"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    // The suffix and action columns keep fixed widths, while the two address columns share the
    // remaining space.
    m_table->horizontalHeader()->setSectionResizeMode(SuffixColumn, QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(WhoisColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(RdapColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(ActionColumn, QHeaderView::Fixed);
    m_table->setColumnWidth(SuffixColumn, 140);
    m_table->setColumnWidth(ActionColumn, 120);
    layout->addWidget(m_table, 1);
    m_stack->addWidget(page);
    // The first read starts at construction, so the spinner shows until it returns.
    reload();
}

QCoro::Task<void> SuffixSettingsView::reload() {
    QPointer<SuffixSettingsView> self = this;
    m_loading = true;
    m_stack->setCurrentIndex(0);
    QList<SuffixSetting> settings;
    try {
        // A read failure is only logged. settings stays empty, so the table shows zero rows rather
        // than leaving the spinner up.
        settings = co_await loadSuffixSettings(m_workspace);
    } catch (const std::exception& error) {
        qDebug() << "Suffix settings could not be read:" << error.what();
    }
    // The view may have been destroyed while the read was pending.
    if (!self)
        co_return;
    self->showSettings(std::move(settings));
}

void SuffixSettingsView::showSettings(QList<SuffixSetting> settings) {
    m_settings = std::move(settings);
    m_loading = false;
    m_count->setText(QStringLiteral("共 ") + QString::number(m_settings.size()) +
                     QStringLiteral(" 条"));
    // The table is rebuilt from scratch on each show, in the order of m_settings.
    m_model->removeRows(0, m_model->rowCount());
    for (const SuffixSetting& setting : std::as_const(m_settings)) {
        m_model->appendRow({cell(setting.suffix), cell(setting.whoisServer), cell(setting.rdapUrl),
                            new QStandardItem});
        auto* actions = new QWidget(m_table);
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(14);
        auto* editButton = rowAction(QStringLiteral("编辑"), QStringLiteral("suffixSettingsEdit"),
                                     setting.suffix, actions);
        // Each button's lambda holds its own copy of the row's setting, so it keeps acting on that
        // entry even after m_settings is replaced.
        connect(editButton, &QPushButton::clicked, this, [this, setting] { edit(setting); });
        auto* deleteButton =
            rowAction(QStringLiteral("删除"), QStringLiteral("suffixSettingsDelete"),
                      setting.suffix, actions);
        connect(deleteButton, &QPushButton::clicked, this, [this, setting] { remove(setting); });
        row->addWidget(editButton);
        row->addWidget(deleteButton);
        row->addStretch(1);
        // The row just appended is the last one, so rowCount() - 1 addresses it.
        m_table->setIndexWidget(m_model->index(m_model->rowCount() - 1, ActionColumn), actions);
    }
    m_stack->setCurrentIndex(1);
}

QCoro::Task<void> SuffixSettingsView::edit(std::optional<SuffixSetting> editing) {
    QPointer<SuffixSettingsView> self = this;
    // Read before editing is moved into the dialog; empty when adding a new suffix.
    const QString editedSuffix = editing ? editing->suffix : QString();
    const std::optional<SuffixSetting> record =
        co_await SuffixEditorDialog::ask(this, std::move(editing), m_settings);
    if (!self || !record)
        co_return;
    // The edit is applied to the list as it is when the dialog closes, not as it was when it
    // opened.
    co_await self->store(applySuffixEdit(self->m_settings, editedSuffix, *record));
}

QCoro::Task<void> SuffixSettingsView::remove(SuffixSetting setting) {
    QPointer<SuffixSettingsView> self = this;
    const QString title = QStringLiteral("确认删除后缀 ") + setting.suffix + QStringLiteral("？");
    const QString text =
        QStringLiteral("删除后，这个后缀不会再出现在生成页，也不会参与后续查询解析。");
    const bool yes = co_await DeleteConfirmDialog::ask(this, title, text);
    if (!self || !yes)
        co_return;
    // Works on a copy, so m_settings changes only through a successful save. Every entry with that
    // suffix is dropped.
    QList<SuffixSetting> remaining = self->m_settings;
    remaining.removeIf([&](const SuffixSetting& s) { return s.suffix == setting.suffix; });
    co_await self->store(std::move(remaining));
}

QCoro::Task<void> SuffixSettingsView::restoreDefaults() {
    QPointer<SuffixSettingsView> self = this;
    const QString title = QStringLiteral("恢复默认后缀");
    const QString text =
        QStringLiteral("确认恢复默认后缀会覆盖当前所有新增、修改和删除的后缀配置。");
    const bool yes = co_await ConfirmDialog::ask(this, title, text, QStringLiteral("恢复默认"));
    if (!self || !yes)
        co_return;
    // The list is read back afterwards, as the defaults are built by the store.
    co_await self->afterSave(restoreDefaultSuffixes(self->m_workspace), std::nullopt);
}

// Not a coroutine: it returns afterSave's task directly. saved must be computed before settings is
// moved into the save.
QCoro::Task<void> SuffixSettingsView::store(QList<SuffixSetting> settings) {
    // What was saved is what loading gives back: empty suffixes dropped, duplicates merged.
    QList<SuffixSetting> saved = suffixSettingsForSave(settings);
    return afterSave(saveSuffixSettings(m_workspace, std::move(settings)), std::move(saved));
}

QCoro::Task<void> SuffixSettingsView::afterSave(QCoro::Task<void> saving,
                                                std::optional<QList<SuffixSetting>> saved) {
    QPointer<SuffixSettingsView> self = this;
    try {
        co_await std::move(saving);
    } catch (const std::exception& error) {
        // A failed save leaves m_settings and the table as they were and does not report a change.
        if (self)
            notifyFailure(self, error);
        co_return;
    }
    if (!self)
        co_return;
    // The callback runs before the table is redrawn.
    if (self->m_onSuffixesChanged)
        self->m_onSuffixesChanged();
    // With a known result, the table is redrawn from it. Restoring defaults passes none, so the
    // list is read back with the spinner shown.
    if (saved)
        self->showSettings(std::move(*saved));
    else
        co_await self->reload();
}

} // namespace kelvarn
