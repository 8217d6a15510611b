#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace kelvarn {

struct Notice {
    static constexpr std::chrono::milliseconds kHint{2000}; // hints
    static constexpr std::chrono::milliseconds kResult{
        4000}; // results of settings/workspace/dictionary actions
    static constexpr std::chrono::milliseconds kAction{5000}; // notices with an action button

    QString text;
    std::chrono::milliseconds duration = kHint;
    bool error = false; // red background
    // Defaulted members, so that a notice may name only what it needs ({.text = …}).
    QString actionLabel{}; // e.g. "打开文件"; no button when empty
    std::function<void()> action{};
};

// A transient message at the bottom of a window. One bar per top-level window, made on first
// use; a new notice replaces the one on screen. objectNames: "noticeBar", "noticeText",
// "noticeAction"; the property "error" (bool) selects the red variant in the style sheet.
class NoticeBar : public QWidget {
    Q_OBJECT
public:
    // Shows notice in the window that holds context.
    static void post(QWidget* context, Notice notice);
    // The bar of that window, or nothing before its first notice.
    static NoticeBar* of(QWidget* context);

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NoticeBar(QWidget* window);
    void present(Notice notice);
    void place();

    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    QTimer* m_hideTimer = nullptr;
    std::function<void()> m_onAction;
};

} // namespace kelvarn
