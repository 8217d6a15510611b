/*
 * Shows short-lived notices at the bottom of a top-level window. post finds the window's single
 * bar by object name among its direct children, or creates it, then hands it the notice. present
 * sets the text, button and error style, positions the bar, shows it and restarts a single-shot
 * timer that hides it. The bar filters its window's events, so a resize while it is visible moves
 * it again.
 */
#include "ui/NoticeBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace kelvarn {

namespace {

constexpr int kBottomMargin = 56; // above the shell's bottom strip
constexpr int kMaxWidth = 560;

} // namespace

NoticeBar::NoticeBar(QWidget* window)
    : QWidget(window)
    , m_text(new QLabel(this))
    , m_action(new QPushButton(this))
    , m_hideTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("noticeBar"));
    setAttribute(Qt::WA_StyledBackground);
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_action->setObjectName(QStringLiteral("noticeAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(12);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_action, &QPushButton::clicked, this, [this] {
        hide();
        // The callback is taken out before it runs, so it runs at most once per notice. A notice
        // posted from inside the callback keeps its own action.
        if (auto action = std::exchange(m_onAction, {}))
            action();
    });
    window->installEventFilter(this);
    // The bar starts hidden, so text() is empty until the first notice.
    hide();
}

void NoticeBar::post(QWidget* context, Notice notice) {
    if (!context)
        return;
    QWidget* window = context->window();
    NoticeBar* bar = of(window);
    if (!bar)
        bar = new NoticeBar(window);
    bar->present(std::move(notice));
}

NoticeBar* NoticeBar::of(QWidget* context) {
    if (!context)
        return nullptr;
    // Direct children only, because each bar is created with the window itself as its parent.
    return context->window()->findChild<NoticeBar*>(QStringLiteral("noticeBar"),
                                                    Qt::FindDirectChildrenOnly);
}

QString NoticeBar::text() const {
    return isVisible() ? m_text->text() : QString();
}

void NoticeBar::present(Notice notice) {
    m_text->setText(notice.text);
    m_onAction = std::move(notice.action);
    m_action->setText(notice.actionLabel);
    // The button appears only when the notice has both a label and an action.
    m_action->setVisible(!notice.actionLabel.isEmpty() && m_onAction);
    setProperty("error", notice.error);
    style()->unpolish(this);
    // Re-polishing makes the style sheet read the "error" property again. Otherwise a change from
    // error to normal would keep the old colours.
    style()->polish(this);
    place();
    show();
    raise();
    // Starting the timer again drops the previous notice's countdown, so the new notice gets its
    // full duration.
    m_hideTimer->start(notice.duration);
}

void NoticeBar::place() {
    QWidget* window = parentWidget();
    // For a 500 px window the bar is 460 wide at x = 20. From 600 px up it stays 560, centred; at
    // 800 px it sits at x = 120.
    const int width = qMin(kMaxWidth, window->width() - 40);
    setFixedWidth(width);
    adjustSize();
    move((window->width() - width) / 2, window->height() - kBottomMargin - height());
}

bool NoticeBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    // Resizes are only watched, never consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvarn
