/*
 * Builds the workspace block of the settings page: a switch for showing the picker at login and
 * one row per workspace with rename and delete buttons. The constructor lays out the heading, the
 * switch row and an empty list container, then starts load(), which reads the uid, the skip flag
 * and the workspace list before filling m_uid and m_workspaces, enabling the switch and emitting
 * loaded(). Rename and remove hand off to the askRenameWorkspace and askDeleteWorkspace helpers;
 * on success they patch m_workspaces in place instead of reading the registry again, and
 * showRows() rebuilds every row from that list. Each coroutine rechecks a QPointer after every
 * co_await, because the view can be destroyed while it waits.
 */
#include "storage/WorkspaceManagementView.h"

#include "storage/WorkspaceActionDialog.h"
#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"
#include "ui/NoticeBar.h"
#include "ui/ToggleSwitch.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace kelvarn {

namespace {

// Shared by the switch row and switchLabelWidth, so the measured width always matches the label
// that is shown.
const QString kSwitchLabel = QStringLiteral("登录时选择工作空间：");
constexpr int kSwitchSpacing = 8;

QPushButton* rowButton(QWidget* row, const QString& text, const QString& objectName,
                       const char* role) {
    auto* button = new QPushButton(text, row);
    button->setObjectName(objectName);
    button->setProperty("small", true);
    if (role)
        button->setProperty(role, true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

WorkspaceManagementView::WorkspaceManagementView(const WorkspaceDatabase& database, QWidget* parent)
    : QWidget(parent)
    , m_database(database) {
    setObjectName(QStringLiteral("workspaceManagement"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* heading = new QLabel(QStringLiteral("工作空间管理"), this);
    heading->setObjectName(QStringLiteral("workspaceManagementHeading"));
    heading->setProperty("role", QStringLiteral("section"));
    layout->addWidget(heading);

    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(kSwitchSpacing);
    auto* switchLabel = new QLabel(kSwitchLabel, this);
    m_pickerAtLogin = new ToggleSwitch(this);
    m_pickerAtLogin->setObjectName(QStringLiteral("pickerAtLoginSwitch"));
    // Stays disabled until load() succeeds; before then m_uid is empty, and a click would store
    // the choice under no user.
    m_pickerAtLogin->setEnabled(false);
    switchLabel->setBuddy(m_pickerAtLogin);
    switchRow->addWidget(switchLabel);
    switchRow->addWidget(m_pickerAtLogin);
    switchRow->addStretch(1);
    layout->addLayout(switchRow);
    connect(m_pickerAtLogin, &ToggleSwitch::clicked, this,
            [this](bool checked) { setPickerAtLogin(checked); });

    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("managedWorkspaceList"));
    m_list->setAttribute(Qt::WA_StyledBackground);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    layout->addWidget(m_list);
    layout->addStretch(1);

    // The returned task is not awaited: the constructor returns at once, and isLoaded() stays
    // false until the reads finish.
    load();
}

// Measures with the font metrics of like, not of this view, so the result follows whatever font
// the caller's widget uses.
int WorkspaceManagementView::switchLabelWidth(const QWidget& like) {
    return like.fontMetrics().horizontalAdvance(kSwitchLabel);
}

QCoro::Task<void> WorkspaceManagementView::load() {
    QPointer<WorkspaceManagementView> self(this);
    try {
        QString uid = co_await m_database.getSetting(QStringLiteral("user_uid"));
        if (!self)
            co_return;
        // A stored uid that is empty falls back to the uid the database itself reports.
        if (uid.isEmpty())
            uid = m_database.uid();
        const bool skip = co_await getSkipWorkspacePicker(uid);
        if (!self)
            co_return;
        QList<Workspace> workspaces = co_await listWorkspaces(uid);
        if (!self)
            co_return;
        // Members change only after all three reads have succeeded, so a failure in any one of
        // them leaves the block exactly as it was.
        m_uid = uid;
        m_workspaces = std::move(workspaces);
        // The registry stores "skip", and the switch shows its opposite: a stored skip of true
        // leaves the switch unchecked.
        m_pickerAtLogin->setChecked(!skip);
        m_pickerAtLogin->setEnabled(true);
        m_loaded = true;
        showRows();
        Q_EMIT loaded();
    } catch (const std::exception& error) {
        // The block stays as it is, its switch disabled, until the page is opened again.
        qWarning().noquote() << "Reading the workspaces failed:" << QString::fromUtf8(error.what());
    }
}

QCoro::Task<void> WorkspaceManagementView::setPickerAtLogin(bool show) {
    QPointer<WorkspaceManagementView> self(this);
    try {
        // Stores the inverse of the switch: turning it on (show true) writes skip false.
        co_await setSkipWorkspacePicker(m_uid, !show);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Storing the picker choice failed:"
                             << QString::fromUtf8(error.what());
        // The switch shows what is stored.
        if (self)
            m_pickerAtLogin->setChecked(!show);
    }
}

// The workspace is taken by value, so the coroutine keeps its own copy even after showRows()
// deletes the row whose button started it.
QCoro::Task<void> WorkspaceManagementView::rename(Workspace workspace) {
    QPointer<WorkspaceManagementView> self(this);
    const std::optional<QString> name = co_await askRenameWorkspace(this, m_uid, workspace);
    if (!self || !name)
        co_return;
    // Every entry with the same id takes the new name, and the list is redrawn from memory.
    for (Workspace& shown : m_workspaces) {
        if (shown.id == workspace.id)
            shown.name = *name;
    }
    showRows();
}

QCoro::Task<void> WorkspaceManagementView::remove(Workspace workspace) {
    // Checked before any dialog opens: the workspace in use is refused with a notice, even though
    // its row still shows a delete button.
    if (workspace.id == m_database.workspaceId()) {
        NoticeBar::post(
            this,
            {QStringLiteral("当前正在使用的工作空间不能删除"), Notice::kResult, false, {}, {}});
        co_return;
    }
    QPointer<WorkspaceManagementView> self(this);
    const bool deleted = co_await askDeleteWorkspace(this, m_uid, workspace);
    if (!self || !deleted)
        co_return;
    // Drops every entry with that id; the name used in the notice below comes from the copied
    // parameter, which still exists.
    m_workspaces.removeIf([&](const Workspace& shown) { return shown.id == workspace.id; });
    showRows();
    NoticeBar::post(this,
                    {QStringLiteral("已删除工作空间「") + workspace.name + QStringLiteral("」"),
                     Notice::kResult,
                     false,
                     {},
                     {}});
}

void WorkspaceManagementView::showRows() {
    // takeAt(0) returns null once the layout is empty. Deleting each item's widget also deletes
    // that row's labels and buttons; items without a widget yield null, and deleting null does
    // nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_workspaces.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("暂无工作空间"), m_list);
        empty->setObjectName(QStringLiteral("managedWorkspaceEmpty"));
        empty->setProperty("role", QStringLiteral("hint"));
        m_rows->addWidget(empty);
        m_list->setProperty("bordered", false);
    } else {
        for (const Workspace& workspace : m_workspaces)
            m_rows->addWidget(makeRow(workspace));
        m_list->setProperty("bordered", true);
    }
    // Unpolish and polish make the style sheet read the changed "bordered" property again; without
    // them the old border would stay.
    m_list->style()->unpolish(m_list);
    m_list->style()->polish(m_list);
}

QWidget* WorkspaceManagementView::makeRow(const Workspace& workspace) {
    auto* row = new QWidget(m_list);
    row->setObjectName(QStringLiteral("managedWorkspaceRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setProperty("workspaceId", workspace.id);
    row->setFixedHeight(48);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(10);

    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("managedWorkspaceIcon"));
    icon->setPixmap(QIcon(QStringLiteral(":/assets/img/folder.png")).pixmap(20, 20));
    layout->addWidget(icon);
    auto* name = new QLabel(row);
    name->setObjectName(QStringLiteral("managedWorkspaceName"));
    // Long names are cut to 320 pixels with an ellipsis; the tooltip keeps the full name.
    name->setText(name->fontMetrics().elidedText(workspace.name, Qt::ElideRight, 320));
    name->setToolTip(workspace.name);
    layout->addWidget(name);
    if (workspace.id == m_database.workspaceId()) {
        auto* current = new QLabel(QStringLiteral("当前使用"), row);
        current->setObjectName(QStringLiteral("managedWorkspaceCurrent"));
        layout->addWidget(current, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);

    auto* rename =
        rowButton(row, QStringLiteral("重命名"), QStringLiteral("managedWorkspaceRename"), nullptr);
    auto* remove =
        rowButton(row, QStringLiteral("删除"), QStringLiteral("managedWorkspaceDelete"), "danger");
    // Each lambda captures a copy of the workspace as it was when the row was made. this-> is
    // needed because the local button variables hide the member functions rename and remove.
    connect(rename, &QPushButton::clicked, this, [this, workspace] { this->rename(workspace); });
    connect(remove, &QPushButton::clicked, this, [this, workspace] { this->remove(workspace); });
    layout->addWidget(rename);
    layout->addWidget(remove);
    return row;
}

} // namespace kelvarn
