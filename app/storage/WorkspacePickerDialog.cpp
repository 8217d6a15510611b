/*
 * Shows the user's workspaces in a dialog and reports one choice: open a row by clicking it,
 * rename or delete it through its link buttons, or create a new workspace. Every choice goes
 * through finishWith, which records only the first pick in m_pick and accepts the dialog. choose()
 * builds the dialog, copies the pick out as soon as accepted fires (the dialog deletes itself once
 * closed), and awaits openAndAwait for the result code. The dialog's fixed height comes from
 * workspacePickerHeight, so a short list does not leave the dialog tiny and a long one scrolls
 * instead of growing past the screen.
 */
#include "storage/WorkspacePickerDialog.h"

#include "ui/DialogAwait.h"
#include "ui/DialogFrame.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kelvarn {

namespace {

constexpr int kRowHeight = 48;

// Values below 1, such as the 0 that a workspace never opened is stored with, get the never-opened
// text; anything else is shown as local date and minute.
QString lastOpenedText(qint64 lastOpenedAt) {
    if (lastOpenedAt < 1)
        return QStringLiteral("从未打开");
    return QStringLiteral("最近打开：") + QDateTime::fromMSecsSinceEpoch(lastOpenedAt)
                                              .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A row that opens its workspace when clicked anywhere outside its buttons.
class ClickableRow : public QFrame {
public:
    ClickableRow(QWidget* parent, std::function<void()> onClick)
        : QFrame(parent)
        , m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The release must fall inside the row, so pressing on a row and dragging off before letting
    // go opens nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

QPushButton* rowButton(QWidget* row, const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text, row);
    button->setObjectName(objectName);
    button->setProperty("link", true);
    button->setToolTip(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Worked example for 3 rows on a 1080 pixel screen: content = 3*48 + 2 + 54 = 200, floor =
// min(max(378, 200), 360) = 360, ceiling = min(max(594, 320), 520) = 520, so the result is 360.
// Ten rows give 480 + 9 + 54 = 543, capped at 520. A negative count is treated as 0, giving
// content 54. std::max(floor, ceiling) keeps std::clamp's requirement that its low bound not
// exceed its high one.
int workspacePickerHeight(qsizetype rowCount, int screenHeight) {
    const auto rows = static_cast<int>(std::max<qsizetype>(rowCount, 0));
    const int content = rows * kRowHeight + std::max(rows - 1, 0) + 54;
    const int floor = std::min(std::max(static_cast<int>(0.35 * screenHeight), 200), 360);
    const int ceiling = std::min(std::max(static_cast<int>(0.55 * screenHeight), 320), 520);
    return std::clamp(content, floor, std::max(floor, ceiling));
}

WorkspacePickerDialog::WorkspacePickerDialog(QWidget* parent, const QList<Workspace>& workspaces)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("workspacePicker"), 400);
    frame.message->hide();

    // The title row: the heading and the info icon that explains what a workspace is.
    frame.body->removeWidget(frame.title);
    // The title is taken out of the frame's body and put back at index 0 inside a row together
    // with the info icon.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    frame.title->setText(QStringLiteral("选择工作空间"));
    frame.title->setWordWrap(false);
    titleRow->addWidget(frame.title);
    auto* info = new QLabel(this);
    info->setObjectName(QStringLiteral("workspaceInfo"));
    const QPixmap infoPicture(QStringLiteral(":/assets/img/info.png"));
    // Falls back to a text glyph when the picture resource cannot be loaded.
    if (infoPicture.isNull())
        info->setText(QStringLiteral("ⓘ"));
    else
        info->setPixmap(infoPicture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    info->setToolTip(
        QStringLiteral("工作空间是相互独立的数据环境。\n每个空间的查询记录、关注域名等数据相互"
                       "独立。\n可前往系统设置「工作空间管理」查看记录。"));
    info->setToolTipDuration(6000);
    titleRow->addWidget(info);
    titleRow->addStretch(1);
    frame.body->insertLayout(0, titleRow);

    if (workspaces.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("暂无工作空间\n请选择新建您的工作空间"), this);
        empty->setObjectName(QStringLiteral("workspaceEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setProperty("role", QStringLiteral("hint"));
        // Index 1 places it right under the title row; stretch 1 lets it take the free height that
        // the fixed dialog height leaves.
        frame.body->insertWidget(1, empty, 1);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("workspaceList"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget(scroll);
        list->setObjectName(QStringLiteral("workspaceListBody"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        // The 1 pixel spacing is the 1 between rows that workspacePickerHeight counts.
        rows->setSpacing(1);
        for (const Workspace& workspace : workspaces)
            rows->addWidget(makeRow(workspace));
        // The trailing stretch keeps the rows at the top when they do not fill the scroll area.
        rows->addStretch(1);
        scroll->setWidget(list);
        frame.body->insertWidget(1, scroll, 1);
    }

    auto* create = DialogFrame::addButton(frame, *this, QStringLiteral("新建工作空间"),
                                          QStringLiteral("workspaceCreate"), "primary");
    // Without autoDefault, the create button does not become the default button by taking focus,
    // so Enter does not create a workspace by accident.
    create->setAutoDefault(false);
    connect(create, &QPushButton::clicked, this,
            [this] { finishWith(WorkspacePick::Action::Create, {}); });

    // Prefers the parent's screen and falls back to 1080 pixels when no screen is known.
    const QScreen* shown = parent ? parent->screen() : screen();
    const int screenHeight = shown ? shown->availableGeometry().height() : 1080;
    setFixedHeight(workspacePickerHeight(workspaces.size(), screenHeight));
}

QWidget* WorkspacePickerDialog::makeRow(const Workspace& workspace) {
    auto* row = new ClickableRow(
        this, [this, workspace] { finishWith(WorkspacePick::Action::Open, workspace); });
    row->setObjectName(QStringLiteral("workspaceRow"));
    row->setProperty("workspaceId", workspace.id);
    row->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 4, 8, 4);
    layout->setSpacing(8);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new QLabel(row);
    name->setObjectName(QStringLiteral("workspaceName"));
    name->setText(name->fontMetrics().elidedText(workspace.name, Qt::ElideRight, 220));
    name->setToolTip(workspace.name);
    auto* opened = new QLabel(lastOpenedText(workspace.lastOpenedAt), row);
    opened->setObjectName(QStringLiteral("workspaceOpened"));
    opened->setProperty("role", QStringLiteral("hint"));
    texts->addWidget(name);
    texts->addWidget(opened);
    layout->addLayout(texts, 1);

    auto* rename = rowButton(row, QStringLiteral("重命名"), QStringLiteral("workspaceRename"));
    auto* remove = rowButton(row, QStringLiteral("删除"), QStringLiteral("workspaceDelete"));
    remove->setProperty("tone", QStringLiteral("danger"));
    connect(rename, &QPushButton::clicked, this,
            [this, workspace] { finishWith(WorkspacePick::Action::Rename, workspace); });
    connect(remove, &QPushButton::clicked, this,
            [this, workspace] { finishWith(WorkspacePick::Action::Delete, workspace); });
    layout->addWidget(rename);
    layout->addWidget(remove);
    return row;
}

void WorkspacePickerDialog::finishWith(WorkspacePick::Action action, const Workspace& workspace) {
    // Only the first choice counts; a second click arriving before the dialog has closed is
    // ignored.
    if (m_pick)
        return;
    m_pick = WorkspacePick{action, workspace};
    accept();
}

QCoro::Task<std::optional<WorkspacePick>>
WorkspacePickerDialog::choose(QWidget* parent, QList<Workspace> workspaces) {
    QPointer<WorkspacePickerDialog> dialog = new WorkspacePickerDialog(parent, workspaces);
    // The dialog deletes itself once closed: keep the choice while it is still there.
    std::optional<WorkspacePick> pick;
    // pick lives in this coroutine frame, which outlasts the co_await below, so capturing it by
    // reference is valid while accepted fires.
    connect(dialog, &QDialog::accepted, dialog, [&pick, dialog] { pick = dialog->pick(); });
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // A rejected dialog, Esc, or no code at all (an empty optional never equals Accepted) all
    // yield nothing.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return pick;
}

} // namespace kelvarn
