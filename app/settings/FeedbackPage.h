#pragma once

#include "settings/FeedbackPictures.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvarn {

class FeedbackCaptchaView;
class FeedbackPicturesView;

// The settings sub-page "意见反馈": a title, a text, up to five pictures (each uploaded as soon
// as it is chosen) and the picture captcha, sent together with "提交". Opening the page loads a
// captcha; every submission, good or bad, loads a new one. Results that arrive after the page
// has gone are dropped. objectNames: "feedbackPage", "feedbackTitle", "feedbackContent",
// "feedbackContentCount", "feedbackSubmit" (and those of the header, pictures and captcha views).
class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxTitleLength = 60;
    static constexpr int maxContentLength = 1000;

    explicit FeedbackPage(QWidget* parent = nullptr);

    bool isCaptchaLoading() const { return m_captchaLoading; }
    // A picture is being chosen or uploaded; the add tile is inactive meanwhile.
    bool isAddingPicture() const { return m_addingPicture; }
    bool isSubmitting() const { return m_submitting; }

private:
    QWidget* makeForm(QWidget* parent);
    QCoro::Task<void> loadCaptcha();
    QCoro::Task<void> addPicture();
    QCoro::Task<void> submit();
    void removePicture(FeedbackPictures::Ticket ticket);
    void showPictures();
    void keepContentWithinLimit();
    void notify(const QString& text, bool error);

    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_content = nullptr;
    QLabel* m_contentCount = nullptr;
    FeedbackPicturesView* m_picturesView = nullptr;
    FeedbackCaptchaView* m_captcha = nullptr;
    QPushButton* m_submit = nullptr;

    FeedbackPictures m_pictures;
    bool m_captchaLoading = false;
    bool m_addingPicture = false;
    bool m_submitting = false;
};

} // namespace kelvarn
