#include "settings/ForcedUpdateDialog.h"

#include "settings/RoundedCardView.h"
#include "settings/Updater.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

constexpr int kProgressSteps = 1000;
constexpr qreal kCornerRadius = 16;
// The header picture is 400 × 120; it is drawn across the dialog's width.
constexpr int kHeaderWidth = 400;
constexpr int kHeaderHeight = 120;

} // namespace

ForcedUpdateDialog::ForcedUpdateDialog(QWidget* parent, UpdateCheckResult release)
    : QDialog(parent)
    , m_release(std::move(release))
    , m_notesBox(new QWidget(this))
    , m_status(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_button(new QPushButton(QStringLiteral("立即更新并重启"), this)) {
    setObjectName(QStringLiteral("forcedUpdateDialog"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const int windowWidth = parent ? parent->window()->width() : 700;
    setFixedWidth(windowWidth * 6 / 10);

    auto* title = new QLabel(
        QStringLiteral("发现新版本 ") + m_release.version + QStringLiteral(" (必须更新)"), this);
    title->setObjectName(QStringLiteral("forcedUpdateTitle"));
    title->setProperty("role", QStringLiteral("title"));
    title->setWordWrap(true);
    title->setFixedHeight(headerHeight());

    auto* notesHeading = new QLabel(QStringLiteral("更新内容"), m_notesBox);
    notesHeading->setObjectName(QStringLiteral("forcedUpdateNotesHeading"));
    auto* notes = new QLabel(m_release.content, m_notesBox);
    notes->setObjectName(QStringLiteral("forcedUpdateNotes"));
    notes->setTextFormat(Qt::PlainText);
    notes->setWordWrap(true);
    auto* notesLayout = new QVBoxLayout(m_notesBox);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(6);
    notesLayout->addWidget(notesHeading);
    notesLayout->addWidget(notes);

    m_status->setObjectName(QStringLiteral("forcedUpdateStatus"));
    m_progress->setObjectName(QStringLiteral("forcedUpdateProgress"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    m_button->setObjectName(QStringLiteral("forcedUpdateButton"));
    m_button->setProperty("primary", true);
    m_button->setDefault(true);
    m_button->setMinimumHeight(38);

    auto* layout = new QVBoxLayout(this);
    // The title sits on the header picture; the inner margin of 30 holds everywhere else.
    layout->setContentsMargins(30, 0, 30, 30);
    layout->setSpacing(14);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(m_notesBox);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addSpacing(6);
    layout->addWidget(m_button);

    Updater& updater = Updater::instance();
    connect(&updater, &Updater::progressChanged, this, &ForcedUpdateDialog::redraw);
    connect(&updater, &Updater::failed, this, [this] {
        m_failed = true;
        redraw();
    });
    connect(m_button, &QPushButton::clicked, this, &ForcedUpdateDialog::startUpdate);
    redraw();
}

int ForcedUpdateDialog::headerHeight() const {
    return width() * kHeaderHeight / kHeaderWidth;
}

QString ForcedUpdateDialog::statusText(double progress, bool failed) {
    if (failed)
        return QStringLiteral("更新失败，请尝试手动下载");
    if (progress >= 1)
        return QStringLiteral("下载完成，正在准备安装...");
    return QStringLiteral("正在下载更新: %1%").arg(progress * 100, 0, 'f', 1);
}

void ForcedUpdateDialog::startUpdate() {
    m_failed = false;
    redraw();
    Updater::instance().startUpdate(m_release.url, m_release.version);
}

void ForcedUpdateDialog::redraw() {
    const Updater& updater = Updater::instance();
    const bool working = updater.isBusy() || m_failed;
    m_notesBox->setVisible(!working);
    m_status->setVisible(working);
    m_progress->setVisible(working);
    const double progress = m_failed ? 0 : qBound(0.0, updater.progress(), 1.0);
    m_status->setText(statusText(progress, m_failed));
    m_status->setProperty("role", m_failed ? QStringLiteral("error") : QString());
    m_progress->setProperty("failed", m_failed);
    m_progress->setValue(static_cast<int>(progress * kProgressSteps));
    for (QWidget* styled : {static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_progress)}) {
        styled->style()->unpolish(styled);
        styled->style()->polish(styled);
    }
    m_button->setEnabled(!updater.isBusy());
    adjustSize();
}

void ForcedUpdateDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedCardView::begin(painter, rect(), kCornerRadius);
    const QRect header(0, 0, width(), headerHeight());
    const QPixmap background(QStringLiteral(":/assets/img/icon_update.png"));
    if (background.isNull())
        painter.fillRect(header, Theme::primary);
    else
        painter.drawPixmap(header, background);
}

} // namespace kelvarn
