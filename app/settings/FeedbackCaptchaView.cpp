/*
 * Builds the captcha row as one horizontal layout: answer field, picture label and refresh link.
 * The spinner is a child of the picture label, so it floats over it. The owner drives the row by
 * calling setLoading around each request and then setPicture with the result. The refresh button
 * only emits refreshClicked.
 */
#include "settings/FeedbackCaptchaView.h"

#include "ui/Base64Picture.h"
#include "ui/BusySpinner.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace kelvarn {

namespace {
// Used both as the label's fixed size and as the size every loaded picture is stretched to.
constexpr QSize kPictureSize(100, 34);
}

FeedbackCaptchaView::FeedbackCaptchaView(QWidget* parent)
    : QWidget(parent) {
    m_answer = new QLineEdit(this);
    m_answer->setObjectName(QStringLiteral("feedbackCaptcha"));
    m_answer->setPlaceholderText(QStringLiteral("请输入验证码"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("feedbackCaptchaImage"));
    m_picture->setFixedSize(kPictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_spinner = new BusySpinner(18, Theme::primary, m_picture);
    m_spinner->setObjectName(QStringLiteral("feedbackCaptchaSpinner"));
    const QSize spinnerSize = m_spinner->sizeHint();
    // The spinner sits outside any layout, so it is centred in the label by hand.
    m_spinner->setGeometry(QRect(QPoint((kPictureSize.width() - spinnerSize.width()) / 2,
                                        (kPictureSize.height() - spinnerSize.height()) / 2),
                                 spinnerSize));
    m_spinner->hide();

    m_refresh = new QPushButton(QStringLiteral("换一张"), this);
    m_refresh->setObjectName(QStringLiteral("feedbackCaptchaRefresh"));
    m_refresh->setProperty("link", true);
    m_refresh->setIcon(QIcon(QStringLiteral(":/assets/img/refresh.png")));
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setAutoDefault(false);
    connect(m_refresh, &QPushButton::clicked, this, &FeedbackCaptchaView::refreshClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_answer, 1);
    layout->addWidget(m_picture);
    layout->addWidget(m_refresh);
}

void FeedbackCaptchaView::setLoading(bool loading) {
    m_spinner->setVisible(loading);
    m_refresh->setEnabled(!loading);
    // Clearing here stops an old picture from showing beside the spinner.
    if (loading)
        m_picture->clear();
}

void FeedbackCaptchaView::setPicture(const std::optional<QString>& base64) {
    const QPixmap picture = pictureFromBase64(base64);
    // When no picture is given, or it does not decode, the label is left empty rather than keeping
    // the previous one.
    if (picture.isNull()) {
        m_picture->clear();
        return;
    }
    m_picture->setPixmap(
        picture.scaled(kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace kelvarn
