/*
 * Builds the feedback form and runs its three asynchronous flows: loading a captcha, uploading
 * pictures one at a time, and submitting. Each flow is a coroutine guarded by its own busy flag,
 * so a repeat click while one runs does nothing. After each await, a flow stops if its QPointer
 * shows the page was destroyed. Pictures live in m_pictures and reach the screen only through
 * showPictures, which every change calls. Every submit that reached the backend, successful or
 * not, ends by fetching a new captcha.
 */
#include "settings/FeedbackPage.h"

#include "service/BackendEndpoints.h"
#include "settings/FeedbackCaptchaView.h"
#include "settings/FeedbackHeaderView.h"
#include "settings/FeedbackPicturesView.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NoticeBar.h"
#include "ui/Theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

constexpr int kFormMaxWidth = 760;

// A field's label above it; a required one ends in a red " *".
QLabel* fieldLabel(const QString& text, bool required, QWidget* parent) {
    // The text is escaped because the label renders rich text; only the appended asterisk span is
    // markup.
    QString html = text.toHtmlEscaped();
    if (required)
        html += QStringLiteral("<span style=\"color:%1\"> *</span>").arg(Theme::danger.name());
    auto* label = new QLabel(html, parent);
    label->setObjectName(QStringLiteral("feedbackFieldLabel"));
    label->setTextFormat(Qt::RichText);
    return label;
}

// A label and its field, stacked.
QWidget* field(QWidget* label, QWidget* input, QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label);
    layout->addWidget(input);
    return block;
}

FileChoice pictureChoice() {
    return FileChoice{false,
                      QStringLiteral("图片"),
                      {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                       QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("webp")},
                      {},
                      {}};
}

} // namespace

FeedbackPage::FeedbackPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("feedbackPage"));

    // Created without a parent; setWidget below makes the scroll area its owner.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("feedbackBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 20, 24, 24);
    bodyLayout->setSpacing(20);
    auto* header = new FeedbackHeaderView(body);
    header->setMinimumHeight(150);
    bodyLayout->addWidget(header);
    // The form grows with the page up to its widest, and stays at the left.
    auto* formRow = new QHBoxLayout;
    formRow->addWidget(makeForm(body), 1);
    formRow->addStretch(0);
    bodyLayout->addLayout(formRow);
    bodyLayout->addStretch(1);

    // A small window still reaches "提交".
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("feedbackScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Shows the empty picture list and fetches the first captcha as soon as the page exists.
    showPictures();
    loadCaptcha();
}

QWidget* FeedbackPage::makeForm(QWidget* parent) {
    auto* form = new QWidget(parent);
    form->setObjectName(QStringLiteral("feedbackForm"));
    form->setMaximumWidth(kFormMaxWidth);
    form->setMinimumWidth(kFormMaxWidth / 2);

    auto* heading = new QLabel(QStringLiteral("意见反馈"), form);
    heading->setProperty("role", QStringLiteral("section"));

    m_title = new QLineEdit(form);
    m_title->setObjectName(QStringLiteral("feedbackTitle"));
    m_title->setPlaceholderText(QStringLiteral("请输入标题"));
    m_title->setMaxLength(maxTitleLength);

    m_content = new QPlainTextEdit(form);
    m_content->setObjectName(QStringLiteral("feedbackContent"));
    m_content->setPlaceholderText(QStringLiteral("请输入内容"));
    m_content->setTabChangesFocus(true);
    m_content->setFixedHeight(150);
    m_contentCount = new QLabel(form);
    m_contentCount->setObjectName(QStringLiteral("feedbackContentCount"));
    m_contentCount->setProperty("role", QStringLiteral("hint"));
    auto* contentHead = new QWidget(form);
    auto* contentHeadLayout = new QHBoxLayout(contentHead);
    contentHeadLayout->setContentsMargins(0, 0, 0, 0);
    contentHeadLayout->addWidget(fieldLabel(QStringLiteral("内容"), true, contentHead));
    contentHeadLayout->addStretch(1);
    contentHeadLayout->addWidget(m_contentCount);
    connect(m_content, &QPlainTextEdit::textChanged, this, &FeedbackPage::keepContentWithinLimit);
    // Called once by hand, so the counter shows its text before any typing.
    keepContentWithinLimit();

    m_picturesView = new FeedbackPicturesView(form);
    connect(m_picturesView, &FeedbackPicturesView::addClicked, this, [this] { addPicture(); });
    connect(m_picturesView, &FeedbackPicturesView::removeClicked, this,
            &FeedbackPage::removePicture);

    m_captcha = new FeedbackCaptchaView(form);
    connect(m_captcha, &FeedbackCaptchaView::refreshClicked, this, [this] { loadCaptcha(); });

    m_submit = new QPushButton(QStringLiteral("提交"), form);
    m_submit->setObjectName(QStringLiteral("feedbackSubmit"));
    m_submit->setProperty("primary", true);
    m_submit->setCursor(Qt::PointingHandCursor);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    // Enter in the title or in the captcha answer submits; the multi-line content keeps Enter for
    // new lines.
    for (QLineEdit* line : {m_title, m_captcha->answerField()})
        connect(line, &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(heading);
    layout->addWidget(field(fieldLabel(QStringLiteral("标题"), true, form), m_title, form));
    layout->addWidget(field(contentHead, m_content, form));
    layout->addWidget(field(fieldLabel(QStringLiteral("图片"), false, form), m_picturesView, form));
    layout->addWidget(field(fieldLabel(QStringLiteral("验证码"), true, form), m_captcha, form));
    layout->addSpacing(6);
    layout->addWidget(m_submit);
    return form;
}

QCoro::Task<void> FeedbackPage::loadCaptcha() {
    // A refresh that arrives while a captcha is loading is dropped.
    if (m_captchaLoading)
        co_return;
    QPointer<FeedbackPage> self(this);
    m_captchaLoading = true;
    m_captcha->setLoading(true);
    const std::optional<QString> picture = co_await backend::feedbackCaptcha();
    // The page may have been destroyed during the await, and its members with it.
    if (!self)
        co_return;
    m_captchaLoading = false;
    m_captcha->setLoading(false);
    m_captcha->setPicture(picture);
}

QCoro::Task<void> FeedbackPage::addPicture() {
    // This is checked before the busy flag, so a click on a full list always gets the limit
    // message.
    if (m_pictures.isFull()) {
        notify(QStringLiteral("最多只能上传 5 张图片"), false);
        co_return;
    }
    if (m_addingPicture)
        co_return;
    QPointer<FeedbackPage> self(this);
    // The flag is set before the dialog opens, and showPictures passes its negation, so adding
    // stays off until this pick and its upload end.
    m_addingPicture = true;
    showPictures();
    std::optional<QString> path = co_await chooseFile(this, pictureChoice());
    if (!self)
        co_return;
    // The backend refuses larger pictures; saying so here spares a long upload of nothing.
    if (path && QFileInfo(*path).size() > backend::maxSuggestionImageBytes) {
        notify(QStringLiteral("图片大小不能超过 5MB"), true);
        path.reset();
    }
    if (!path) {
        m_addingPicture = false;
        showPictures();
        co_return;
    }
    // The ticket names this one picture across the upload, so a removal during the upload is
    // detected and the address joins nothing else.
    const FeedbackPictures::Ticket ticket = m_pictures.add(*path);
    showPictures();
    const std::optional<QString> address = co_await backend::uploadSuggestionImage(*path);
    if (!self)
        co_return;
    // The picture may have been removed, or the form emptied, while it was uploading; its
    // address then joins nothing.
    if (address)
        m_pictures.setAddress(ticket, *address);
    else if (m_pictures.remove(ticket))
        notify(QStringLiteral("图片上传失败"), true);
    // Cleared on every path that got a file, success or failure, so another picture can be added.
    m_addingPicture = false;
    showPictures();
}

void FeedbackPage::removePicture(FeedbackPictures::Ticket ticket) {
    m_pictures.remove(ticket);
    showPictures();
}

void FeedbackPage::showPictures() {
    // The view is rebuilt from the model on each call; the second argument is false while a
    // picture is being chosen or uploaded.
    m_picturesView->setPictures(m_pictures.pictures(), !m_addingPicture);
}

QCoro::Task<void> FeedbackPage::submit() {
    if (m_submitting)
        co_return;
    const QString title = m_title->text().trimmed();
    const QString content = m_content->toPlainText().trimmed();
    const QString captchaCode = m_captcha->answerField()->text().trimmed();
    // Fields are trimmed first, so one holding only spaces counts as empty.
    if (title.isEmpty() || content.isEmpty() || captchaCode.isEmpty()) {
        notify(QStringLiteral("请填写完整反馈信息"), false);
        co_return;
    }
    // A picture still uploading has no address yet; sent now, the feedback would go without it
    // while the form, emptied on success, no longer shows that it was left out.
    if (m_pictures.isUploading()) {
        notify(QStringLiteral("图片正在上传，请稍后提交"), false);
        co_return;
    }
    QPointer<FeedbackPage> self(this);
    m_submitting = true;
    // The flag and the disabled button last until the reply comes back, so a double click or Enter
    // sends only one request.
    m_submit->setEnabled(false);
    const ApiEnvelope reply =
        co_await backend::addSuggestion(title, content, m_pictures.addresses(), captchaCode);
    if (!self)
        co_return;
    m_submitting = false;
    m_submit->setEnabled(true);
    // Only serviceOkCode counts as success. A failure shows the backend's message, or "提交失败" when
    // that message is empty.
    if (reply.code() == ApiEnvelope::serviceOkCode) {
        notify(QStringLiteral("反馈成功，感谢您的支持"), false);
        m_title->clear();
        m_content->clear();
        m_captcha->answerField()->clear();
        m_pictures.clear();
        showPictures();
    } else {
        notify(reply.msg().isEmpty() ? QStringLiteral("提交失败") : reply.msg(), true);
    }
    // A new captcha is fetched after success and failure alike; the answer field is cleared only
    // on success.
    loadCaptcha();
}

void FeedbackPage::keepContentWithinLimit() {
    // Example: if the limit were 500 and a paste brought the text to 510, excess is 10, and the 10
    // characters just before the cursor are removed.
    const qsizetype excess = m_content->toPlainText().size() - maxContentLength;
    if (excess > 0) {
        // Drop what was just typed or pasted beyond the limit, before the cursor.
        QTextCursor cursor = m_content->textCursor();
        const int end = cursor.position();
        const int start = std::max(0, end - static_cast<int>(excess));
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // When the cursor sat too near the start to take all the excess there, the text past the
        // limit is cut from the end instead.
        if (m_content->toPlainText().size() > maxContentLength) {
            cursor.movePosition(QTextCursor::End);
            cursor.setPosition(maxContentLength, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        return; // the edit above comes back here once more with the text in bounds
    }
    m_contentCount->setText(
        QStringLiteral("%1/%2").arg(m_content->toPlainText().size()).arg(maxContentLength));
}

void FeedbackPage::notify(const QString& text, bool error) {
    // Each message is posted to the NoticeBar as a result notice; error marks it as a failure.
    NoticeBar::post(this, Notice{text, Notice::kResult, error});
}

} // namespace kelvarn
