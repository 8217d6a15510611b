/*
 * Builds the shared frame of the release-update dialogs and keeps it in step with the process-wide
 * Updater. The constructor lays out the title, notes, status line, progress bar and button row,
 * then connects the Updater's progress and failure signals to redraw. redraw swaps the notes for
 * the status and progress view while an update runs or after it failed. The failure flag belongs
 * to the dialog: the failed signal sets it and only startUpdate clears it. paintEvent draws the
 * rounded white card and the header picture behind the child widgets.
 */
#include "settings/ReleaseUpdateDialog.h"

#include "settings/RoundedCardView.h"
#include "settings/Updater.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Resolution of the progress bar: a progress of 0.4567 becomes 456 of 1000 steps.
constexpr int kProgressSteps = 1000;
constexpr qreal kCornerRadius = 16;
// The header picture is 400 × 120; it is drawn across the dialog's width.
constexpr int kHeaderWidth = 400;
constexpr int kHeaderHeight = 120;
constexpr int kArrowShare = 32; // percent of the header's width, from the right

// Dynamic properties such as "role" or "failed" only reach style-sheet selectors once the widget
// is polished again, so each change to them is followed by this.
void restyle(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// The dialog is frameless with a translucent background, so paintEvent alone gives it its rounded
// shape. Its width is fixed once from the parent's window: 60 percent of a 1000-wide window gives
// 600. Everything sized from width() later depends on that.
ReleaseUpdateDialog::ReleaseUpdateDialog(QWidget* parent, ReleaseUpdateLook look, QString url,
                                         QString version, const QString& notes)
    : QDialog(parent)
    , m_look(std::move(look))
    , m_url(std::move(url))
    , m_version(std::move(version))
    , m_title(new QLabel(this))
    , m_notesBox(new QWidget(this))
    , m_status(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_buttons(new QHBoxLayout) {
    setObjectName(childName("Dialog"));
    setProperty("updateDialog", true);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const int windowWidth = parent ? parent->window()->width() : 700;
    setFixedWidth(windowWidth * m_look.widthPercent / 100);

    m_title->setObjectName(childName("Title"));
    m_title->setProperty("updatePart", QStringLiteral("title"));
    m_title->setWordWrap(true);
    // The title takes exactly the header picture's height, so the notes start below the picture.
    m_title->setFixedHeight(headerHeight());

    auto* notesHeading = new QLabel(QStringLiteral("更新内容"), m_notesBox);
    notesHeading->setObjectName(childName("NotesHeading"));
    notesHeading->setProperty("updatePart", QStringLiteral("notesHeading"));
    auto* notesText = new QLabel(notes, m_notesBox);
    notesText->setObjectName(childName("Notes"));
    notesText->setProperty("updatePart", QStringLiteral("notes"));
    // Release notes are shown literally; any markup in them is not rendered.
    notesText->setTextFormat(Qt::PlainText);
    notesText->setWordWrap(true);
    auto* notesLayout = new QVBoxLayout(m_notesBox);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(6);
    notesLayout->addWidget(notesHeading);
    notesLayout->addWidget(notesText);

    m_status->setObjectName(childName("Status"));
    m_progress->setObjectName(childName("Progress"));
    m_progress->setProperty("updatePart", QStringLiteral("progress"));
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);

    auto* layout = new QVBoxLayout(this);
    // The title sits on the header picture; the inner margin holds everywhere else.
    const int margin = m_look.innerMargin;
    // The top margin is zero so the title row begins at the dialog's top edge, on the picture.
    layout->setContentsMargins(margin, 0, margin, margin);
    layout->setSpacing(14);
    // The picture's arrow takes the right third of the header; the title wraps before it.
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title, 1);
    // The layout's right margin already keeps margin pixels clear, so only the rest is added: at
    // width 600 and margin 24 this is 192 - 24 = 168.
    titleRow->addSpacing(width() * kArrowShare / 100 - margin);
    layout->addLayout(titleRow);
    layout->addSpacing(6);
    layout->addWidget(m_notesBox);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addSpacing(6);
    m_buttons->setSpacing(12);
    layout->addLayout(m_buttons);

    Updater& updater = Updater::instance();
    connect(&updater, &Updater::progressChanged, this, &ReleaseUpdateDialog::redraw);
    // The failure stays shown until startUpdate clears it, even after the Updater is no longer
    // busy.
    connect(&updater, &Updater::failed, this, [this] {
        m_failed = true;
        redraw();
    });
    // Sets the first visibility and text, so a dialog opened while an update already runs shows
    // its progress at once.
    redraw();
}

QString ReleaseUpdateDialog::childName(const char* part) const {
    return m_look.namePrefix + QLatin1String(part);
}

int ReleaseUpdateDialog::headerHeight() const {
    // Keeps the picture's 400:120 aspect: a 600-wide dialog gets a 180-high header.
    return width() * kHeaderHeight / kHeaderWidth;
}

QString ReleaseUpdateDialog::statusText(double progress, bool failed, const QString& failureText) {
    if (failed)
        return failureText;
    if (progress >= 1)
        return QStringLiteral("下载完成，正在准备安装...");
    // One decimal place: 0.4567 reads as 45.7%. A progress of 1 or more gives the ready-to-install
    // line instead.
    return QStringLiteral("正在下载更新: %1%").arg(progress * 100, 0, 'f', 1);
}

void ReleaseUpdateDialog::addUpdateButton(QWidget* button) {
    m_updateButtons.append(button);
    // Set here because redraw runs only from the constructor, startUpdate and the Updater's
    // signals, so a button added later would not otherwise reflect a running update.
    button->setEnabled(!Updater::instance().isBusy());
}

void ReleaseUpdateDialog::startUpdate() {
    // The failure is cleared and the view redrawn before the Updater starts, so a retry drops the
    // red status at once.
    m_failed = false;
    redraw();
    Updater::instance().startUpdate(m_url, m_version);
}

void ReleaseUpdateDialog::redraw() {
    const Updater& updater = Updater::instance();
    // Working covers both a running update and a kept failure; either one hides the notes in
    // favour of status and progress.
    const bool working = updater.isBusy() || m_failed;
    m_notesBox->setVisible(!working);
    m_status->setVisible(working);
    m_progress->setVisible(working);
    // After a failure the bar is drawn empty. Otherwise the Updater's value is clamped, so a value
    // outside 0…1 stays within the bar's range.
    const double progress = m_failed ? 0 : qBound(0.0, updater.progress(), 1.0);
    m_status->setText(statusText(progress, m_failed, m_look.failureText));
    m_status->setProperty("role", m_failed ? QStringLiteral("error") : QString());
    m_progress->setProperty("failed", m_failed);
    m_progress->setValue(static_cast<int>(progress * kProgressSteps));
    restyle(m_status);
    restyle(m_progress);
    for (QWidget* button : std::as_const(m_updateButtons))
        button->setEnabled(!updater.isBusy());
    // Showing the status instead of the notes changes the height, so the dialog is resized to fit.
    adjustSize();
}

void ReleaseUpdateDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RoundedCardView::begin(painter, rect(), kCornerRadius);
    const QRect header(0, 0, width(), headerHeight());
    // The picture is loaded on every paint; when it can't be loaded, the header is filled with the
    // theme's primary colour instead.
    const QPixmap background(QStringLiteral(":/assets/img/icon_update.png"));
    if (background.isNull())
        painter.fillRect(header, Theme::primary);
    else
        painter.drawPixmap(header, background);
}

} // namespace kelvarn
