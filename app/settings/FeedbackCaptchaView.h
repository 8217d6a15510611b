#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvarn {

class BusySpinner;

// The "验证码" row of the feedback form: the answer field, the captcha picture (100×34, a small
// spinner while one loads, empty when none could be loaded) and the button that asks for a new
// one, inactive while one loads. objectNames: "feedbackCaptcha", "feedbackCaptchaImage",
// "feedbackCaptchaSpinner", "feedbackCaptchaRefresh".
class FeedbackCaptchaView : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackCaptchaView(QWidget* parent = nullptr);

    QLineEdit* answerField() const { return m_answer; }
    void setLoading(bool loading);
    // The Base64 picture the backend sent, or none.
    void setPicture(const std::optional<QString>& base64);

Q_SIGNALS:
    void refreshClicked();

private:
    QLineEdit* m_answer = nullptr;
    QLabel* m_picture = nullptr;
    BusySpinner* m_spinner = nullptr;
    QPushButton* m_refresh = nullptr;
};

} // namespace kelvarn
