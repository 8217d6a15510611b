/*
 * Shows the groups in a left list and the selected group's dictionaries in a right list. Both
 * lists are rebuilt from m_groups, which reload fills from the store. Each action (add, edit,
 * delete, export, drag reorder) goes through a dialog or a store call, and a success that changes
 * data calls reload, which re-reads everything and redraws both columns. m_selected keeps the
 * chosen group's id across reloads. Each coroutine holds its own copy of the shared store pointer
 * and a guarded pointer to the view, so no member is touched after the view is gone.
 */
#include "generator/DictionarySettingsView.h"

#include "generator/BusyPanelView.h"
#include "generator/DictionaryEditDialog.h"
#include "generator/DictionaryExport.h"
#include "generator/DictionaryGroupDialog.h"
#include "generator/DictionaryListView.h"
#include "generator/DictionaryStore.h"
#include "generator/LinkButtonView.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/DeleteConfirmDialog.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Builds per-row objectNames such as groupEntry_12 from a stem and an id.
QString idName(const char* stem, qint64 id) {
    return QString::fromLatin1(stem) + QString::number(id);
}

QString deleteTitle(const QString& name) {
    return QStringLiteral("确定要删除分组【") + name + QStringLiteral("】吗？");
}

// Returns the ids in the display order, which moveRow receives together with the from and to
// indexes.
QList<qint64> idsOf(const QList<DictionaryRow>& rows) {
    QList<qint64> ids;
    for (const DictionaryRow& row : rows)
        ids.append(row.id);
    return ids;
}

} // namespace

DictionarySettingsView::DictionarySettingsView(WorkspaceDatabase& workspace, QWidget* parent)
    : QWidget(parent)
    , m_store(std::make_shared<DictionaryStore>(workspace.database())) {
    setObjectName(QStringLiteral("dictionarySettings"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(buildGroupColumn(), 1);
    layout->addWidget(buildDictionaryColumn(), 3);
    // The panel must exist before reload, which covers the view with it at once.
    m_loadingPanel = new BusyPanelView(QStringLiteral("dictionaryLoading"), this);
    reload();
}

DictionarySettingsView::~DictionarySettingsView() = default;

// Builds the left column: a title, an add button and the draggable group list, whose signals
// change m_selected or ask for a move.
QWidget* DictionarySettingsView::buildGroupColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("dictionaryGroupColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("字典分组"), column);
    title->setObjectName(QStringLiteral("dictionaryColumnTitle"));
    auto* add = new QPushButton(QStringLiteral("新增"), column);
    add->setObjectName(QStringLiteral("addGroup"));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(add);
    layout->addLayout(header);
    m_groupList = new DictionaryListView(QStringLiteral("groupList"), column);
    layout->addWidget(m_groupList, 1);

    connect(add, &QPushButton::clicked, this, [this] { openGroupDialog(std::nullopt, {}); });
    // Clicking the group that is already selected does nothing. Any other click redraws both
    // columns, so the bold name and the current property move to the new group.
    connect(m_groupList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_groups.size() || m_selected == m_groups[row].group.id)
            return;
        m_selected = m_groups[row].group.id;
        showGroups();
        showDictionaries();
    });
    // The group order comes from m_groups, which mirrors the list rows as last drawn.
    connect(m_groupList, &DictionaryListView::moveRequested, this, [this](int from, int to) {
        QList<DictionaryRow> groups;
        for (const GroupEntry& entry : std::as_const(m_groups))
            groups.append(entry.group);
        move(idsOf(groups), from, to);
    });
    return column;
}

// Builds the right column: a heading, a header strip, and a stack that switches between the
// dictionary list and an empty hint.
QWidget* DictionarySettingsView::buildDictionaryColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("dictionaryColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    m_heading = new QLabel(column);
    m_heading->setObjectName(QStringLiteral("dictionaryHeading"));
    auto* add = new QPushButton(QStringLiteral("新增字典"), column);
    add->setObjectName(QStringLiteral("addDictionary"));
    add->setProperty("primary", true);
    header->addWidget(m_heading);
    header->addStretch();
    header->addWidget(add);
    layout->addLayout(header);

    auto* columns = new QWidget(column);
    columns->setObjectName(QStringLiteral("dictionaryTableHeader"));
    auto* columnLayout = new QHBoxLayout(columns);
    columnLayout->setContentsMargins(36, 6, 12, 6);
    columnLayout->addWidget(new QLabel(QStringLiteral("字典名称"), columns), 3);
    columnLayout->addWidget(new QLabel(QStringLiteral("词条数"), columns), 1);
    columnLayout->addWidget(new QLabel(QStringLiteral("操作"), columns), 2);
    layout->addWidget(columns);

    m_dictionaryStack = new QStackedWidget(column);
    m_dictionaryList = new DictionaryListView(QStringLiteral("dictionaryList"), m_dictionaryStack);
    auto* none = new QLabel(QStringLiteral("暂无字典"), m_dictionaryStack);
    none->setObjectName(QStringLiteral("noDictionaries"));
    none->setAlignment(Qt::AlignCenter);
    none->setProperty("role", QStringLiteral("hint"));
    m_dictionaryStack->addWidget(m_dictionaryList);
    m_dictionaryStack->addWidget(none);
    layout->addWidget(m_dictionaryStack, 1);

    connect(add, &QPushButton::clicked, this, [this] { addDictionary(); });
    // A dictionary drag only moves rows within the selected group. With no selection the drop is
    // ignored.
    connect(m_dictionaryList, &DictionaryListView::moveRequested, this, [this](int from, int to) {
        if (const GroupEntry* entry = selectedEntry())
            move(idsOf(entry->dictionaries), from, to);
    });
    return column;
}

// Searches by id. Returns null when nothing is selected or when the selected group is missing from
// the last reload.
const DictionarySettingsView::GroupEntry* DictionarySettingsView::selectedEntry() const {
    for (const GroupEntry& entry : m_groups) {
        if (m_selected == entry.group.id)
            return &entry;
    }
    return nullptr;
}

void DictionarySettingsView::notify(const QString& text, bool error) {
    NoticeBar::post(this, Notice{text, Notice::kResult, error, {}, {}});
}

QCoro::Task<void> DictionarySettingsView::reload() {
    QPointer<DictionarySettingsView> self(this);
    // The local copy keeps the store alive across the awaits even if the view is deleted
    // meanwhile.
    const std::shared_ptr<DictionaryStore> store = m_store;
    m_loading = true;
    m_loadingPanel->cover(true);
    QList<GroupEntry> groups;
    // The groups are read first, then each group's dictionaries, one await at a time, in group
    // order.
    try {
        const QList<DictionaryRow> rows = co_await store->listDictionaryGroups();
        for (const DictionaryRow& group : rows) {
            QList<DictionaryRow> dictionaries = co_await store->listGroupDictionaries(group.id);
            groups.append({group, std::move(dictionaries)});
        }
    } catch (const std::exception& error) {
        if (self)
            notify(QString::fromUtf8(error.what()), true);
    }
    if (!self)
        co_return;
    m_groups = std::move(groups);
    // A selection whose group no longer exists is dropped, and then the first group is chosen.
    // With no groups, nothing stays selected.
    if (!selectedEntry())
        m_selected.reset();
    if (!m_selected && !m_groups.isEmpty())
        m_selected = m_groups.constFirst().group.id;
    m_loading = false;
    m_loadingPanel->cover(false);
    showGroups();
    showDictionaries();
}

void DictionarySettingsView::showGroups() {
    // Signals are blocked while rebuilding, so clearing the list and calling setCurrentItem do not
    // re-enter the selection handler.
    const QSignalBlocker blocker(m_groupList);
    m_groupList->clear();
    for (const GroupEntry& entry : std::as_const(m_groups)) {
        auto* item = new QListWidgetItem(m_groupList);
        QWidget* row = groupRow(entry);
        item->setSizeHint(QSize(0, 56));
        m_groupList->setItemWidget(item, row);
        if (m_selected == entry.group.id)
            m_groupList->setCurrentItem(item);
    }
}

// The row widget is created without a parent. setItemWidget gives the list ownership of it.
QWidget* DictionarySettingsView::groupRow(const GroupEntry& entry) {
    const DictionaryRow& group = entry.group;
    auto* row = new QWidget;
    row->setObjectName(idName("groupEntry_", group.id));
    // The current property and the bold font mark the selected group, so rows must be rebuilt
    // whenever the selection changes.
    row->setProperty("current", m_selected == group.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 4, 8, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(group.name, row);
    name->setObjectName(QStringLiteral("groupEntryName"));
    QFont font = name->font();
    font.setBold(m_selected == group.id);
    name->setFont(font);
    auto* count =
        new QLabel(QString::number(entry.dictionaries.size()) + QStringLiteral(" 个字典"), row);
    count->setProperty("role", QStringLiteral("hint"));
    texts->addWidget(name);
    texts->addWidget(count);
    layout->addLayout(texts, 1);
    auto* menuButton = new QToolButton(row);
    menuButton->setObjectName(idName("groupMenu_", group.id));
    menuButton->setText(QStringLiteral("分组操作"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setAutoRaise(true);
    auto* menu = new QMenu(menuButton);
    QAction* edit = menu->addAction(QStringLiteral("修改分组"));
    edit->setObjectName(idName("editGroup_", group.id));
    QAction* remove = menu->addAction(QStringLiteral("删除分组"));
    remove->setObjectName(idName("deleteGroup_", group.id));
    menuButton->setMenu(menu);
    layout->addWidget(menuButton);
    // The group is captured by value, so the action does not read m_groups, which each reload
    // replaces.
    connect(edit, &QAction::triggered, this, [this, group] { editGroup(group); });
    connect(remove, &QAction::triggered, this, [this, group] {
        // Both texts are passed in, so that deleteRow serves groups and dictionaries alike.
        deleteRow(group, QStringLiteral("默认字典分组无法删除"),
                  QStringLiteral("系统内置分组后续可通过“恢复默认字典”找回。"));
    });
    return row;
}

void DictionarySettingsView::showDictionaries() {
    const GroupEntry* entry = selectedEntry();
    const qsizetype count = entry ? entry->dictionaries.size() : 0;
    m_heading->setText((entry ? entry->group.name : QStringLiteral("字典")) + u' ' +
                       QString::number(count) + QStringLiteral(" 个字典，可拖动排序"));
    m_dictionaryList->clear();
    if (entry) {
        for (const DictionaryRow& dictionary : entry->dictionaries) {
            auto* item = new QListWidgetItem(m_dictionaryList);
            item->setSizeHint(QSize(0, 44));
            m_dictionaryList->setItemWidget(item, dictionaryRow(dictionary));
        }
    }
    // Page 0 is the list and page 1 the empty hint. The hint shows when no group is selected or
    // the selected group has no dictionaries.
    m_dictionaryStack->setCurrentIndex(count > 0 ? 0 : 1);
}

QWidget* DictionarySettingsView::dictionaryRow(const DictionaryRow& dictionary) {
    auto* row = new QWidget;
    row->setObjectName(idName("dictionaryEntry_", dictionary.id));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    auto* handle = new QLabel(QStringLiteral("⋮⋮"), row);
    handle->setObjectName(QStringLiteral("dragHandle"));
    handle->setFixedWidth(16);
    layout->addWidget(handle);
    layout->addWidget(new QLabel(dictionary.name, row), 3);
    // Shows the stored contentNum rather than counting the words in content.
    layout->addWidget(new QLabel(QString::number(dictionary.contentNum), row), 1);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    auto* edit = new LinkButtonView(QStringLiteral("修改字典"),
                                    idName("editDictionary_", dictionary.id), row);
    auto* exportButton = new LinkButtonView(QStringLiteral("导出字典"),
                                            idName("exportDictionary_", dictionary.id), row);
    auto* remove = new LinkButtonView(QStringLiteral("删除字典"),
                                      idName("deleteDictionary_", dictionary.id), row);
    remove->setProperty("tone", QStringLiteral("danger"));
    actions->addWidget(edit);
    actions->addWidget(exportButton);
    actions->addWidget(remove);
    actions->addStretch();
    layout->addLayout(actions, 2);
    connect(edit, &QPushButton::clicked, this, [this, dictionary] { editDictionary(dictionary); });
    connect(exportButton, &QPushButton::clicked, this,
            [this, dictionary] { exportDictionary(dictionary); });
    connect(remove, &QPushButton::clicked, this, [this, dictionary] {
        deleteRow(dictionary, QStringLiteral("默认字典无法删除"),
                  QStringLiteral("系统内置字典后续可通过“恢复默认字典”找回。"));
    });
    return row;
}

QCoro::Task<void> DictionarySettingsView::openGroupDialog(std::optional<qint64> id, QString name) {
    QPointer<DictionarySettingsView> self(this);
    const std::shared_ptr<DictionaryStore> store = m_store;
    // The store is passed by reference from the local shared copy, which outlives the dialog's
    // await.
    const bool saved = co_await DictionaryGroupDialog::run(this, *store, id, std::move(name));
    if (self && saved)
        reload();
}

void DictionarySettingsView::editGroup(const DictionaryRow& group) {
    // System groups are refused here, before any dialog opens.
    if (group.isSystem)
        notify(QStringLiteral("默认字典分组无法修改"));
    else
        openGroupDialog(group.id, group.name);
}

QCoro::Task<void> DictionarySettingsView::deleteRow(DictionaryRow row, QString systemNotice,
                                                    QString confirmText) {
    // System rows are refused before the confirmation dialog is shown.
    if (row.isSystem) {
        notify(systemNotice);
        co_return;
    }
    QPointer<DictionarySettingsView> self(this);
    const std::shared_ptr<DictionaryStore> store = m_store;
    const bool confirmed =
        co_await DeleteConfirmDialog::ask(this, deleteTitle(row.name), confirmText);
    // If the user cancels, or the view goes away while the dialog is open, the method ends without
    // deleting.
    if (!self || !confirmed)
        co_return;
    try {
        co_await store->deleteDictionaryRow(row.id);
    } catch (const std::exception& error) {
        if (self)
            notify(QStringLiteral("删除失败: ") + QString::fromUtf8(error.what()), true);
        co_return;
    }
    if (!self)
        co_return;
    // A deleted group clears the selection, so reload picks the first remaining group. A deleted
    // dictionary keeps the current selection.
    if (row.isGroup())
        m_selected.reset();
    reload();
}

void DictionarySettingsView::addDictionary() {
    const GroupEntry* entry = selectedEntry();
    // Does nothing when no group is selected, for example when there are no groups.
    if (!entry)
        return;
    // System groups take no new dictionaries. Otherwise the selected group is preselected in the
    // dialog.
    if (entry->group.isSystem)
        notify(QStringLiteral("默认字典分组无法添加字典"));
    else
        openDictionaryDialog(std::nullopt, entry->group.id);
}

void DictionarySettingsView::editDictionary(const DictionaryRow& dictionary) {
    if (dictionary.isSystem)
        notify(QStringLiteral("默认字典无法修改"));
    else
        openDictionaryDialog(dictionary.id, dictionary.pid);
}

QCoro::Task<void> DictionarySettingsView::openDictionaryDialog(std::optional<qint64> id,
                                                               qint64 groupId) {
    QPointer<DictionarySettingsView> self(this);
    const std::shared_ptr<DictionaryStore> store = m_store;
    // The dialog gets the group rows without their dictionaries, copied from the last reload.
    QList<DictionaryRow> groups;
    for (const GroupEntry& group : std::as_const(m_groups))
        groups.append(group.group);
    const bool saved =
        co_await DictionaryEditDialog::run(this, *store, std::move(groups), id, groupId);
    if (self && saved)
        reload();
}

QCoro::Task<void> DictionarySettingsView::exportDictionary(DictionaryRow dictionary) {
    QPointer<DictionarySettingsView> self(this);
    const std::shared_ptr<DictionaryStore> store = m_store;
    FileChoice choice;
    choice.save = true;
    choice.typeLabel = QStringLiteral("文本文件");
    choice.extensions = {QStringLiteral("txt")};
    // The suggested name is the dictionary name plus .txt, so a dictionary named A gives A.txt. An
    // empty name falls back to a fixed default.
    choice.suggestedName =
        (dictionary.name.isEmpty() ? QStringLiteral("字典导出") : dictionary.name) +
        QStringLiteral(".txt");
    choice.confirmLabel = QStringLiteral("导出");
    const std::optional<QString> path = co_await chooseFile(this, std::move(choice));
    // A cancelled file choice yields no path, and the method ends quietly.
    if (!self || !path)
        co_return;
    try {
        // The row is read again by id, so the file holds the stored content and not the row
        // captured when the list was drawn. A false result, meaning the row is gone or is a group,
        // shows nothing.
        const bool written = co_await kelvarn::exportDictionary(*store, dictionary.id, *path);
        if (self && written)
            announceExport(this, *path);
    } catch (const std::exception& error) {
        if (self)
            notify(QStringLiteral("导出失败: ") + QString::fromUtf8(error.what()), true);
    }
}

// from and to are indexes into ids, in the displayed order. A successful move posts a success
// notice and reloads to show the stored order.
QCoro::Task<void> DictionarySettingsView::move(QList<qint64> ids, int from, int to) {
    QPointer<DictionarySettingsView> self(this);
    const std::shared_ptr<DictionaryStore> store = m_store;
    try {
        co_await store->moveRow(std::move(ids), from, to);
    } catch (const std::exception& error) {
        // On failure nothing reloads. The list keeps its drawn order, since the drop never moved
        // the row in the view.
        if (self)
            notify(QString::fromUtf8(error.what()), true);
        co_return;
    }
    if (!self)
        co_return;
    notify(QStringLiteral("设置成功"));
    reload();
}

} // namespace kelvarn
