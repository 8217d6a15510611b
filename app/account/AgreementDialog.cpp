/*
 * Shows the user service agreement as HTML in a text browser above a single accept button.
 * Accepting closes the dialog with QDialog::Accepted, and the dialog deletes itself once it is
 * closed.
 */
#include "account/AgreementDialog.h"

#include "ui/AgreementText.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 480;
constexpr int kWindowMargin = 16;

} // namespace

AgreementDialog::AgreementDialog(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("agreementDialog"));
    setWindowTitle(QStringLiteral("用户服务协议"));
    // WindowModal blocks only the window the dialog belongs to, not the rest of the program.
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // 560 × 480, but never taller than the window it belongs to, whose login size is smaller.
    const int windowHeight = parent ? parent->window()->height() : kHeight;
    // Example: a parent window 400 high gives qMin(480, 400 − 32) = 368. With no parent the height
    // is qMin(480, 480 − 32) = 448.
    setFixedSize(kWidth, qMin(kHeight, windowHeight - 2 * kWindowMargin));

    auto* title = new QLabel(QStringLiteral("用户服务协议"), this);
    title->setObjectName(QStringLiteral("agreementTitle"));
    title->setProperty("role", QStringLiteral("title"));

    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("agreementText"));
    // Link clicks are left to the anchorClicked handler below. With link opening on, the browser
    // would try to load the target in place of the agreement text.
    text->setOpenLinks(false);
    text->setHtml(agreementHtml());
    connect(text, &QTextBrowser::anchorClicked, this, [](const QUrl& address) {
        // Only addresses a browser can show leave the program.
        if (address.scheme() == u"http" || address.scheme() == u"https")
            QDesktopServices::openUrl(address);
    });

    auto* accept = new QPushButton(QStringLiteral("我已阅读并同意"), this);
    accept->setObjectName(QStringLiteral("agreementAccept"));
    accept->setProperty("primary", true);
    accept->setDefault(true);
    accept->setMinimumWidth(140);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(14);
    layout->addWidget(title);
    // Stretch factor 1 gives all spare height to the text, so the title and button row keep their
    // natural size.
    layout->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

} // namespace kelvarn
