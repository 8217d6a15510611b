/*
 * Builds the WeChat binding dialog on the shared dialog frame and lets the user confirm a binding
 * by asking the service again. The constructor adds the lead line and the QR code to the frame's
 * body and wires the two buttons. "我已绑定成功" starts confirmBound, which disables that button while
 * the check runs, then either accepts the dialog or posts a notice and leaves it open.
 */
#include "settings/WechatBindingDialog.h"

#include "settings/QrCodeView.h"
#include "settings/WechatNotice.h"
#include "ui/DialogFrame.h"
#include "ui/NoticeBar.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

WechatBindingDialog::WechatBindingDialog(QWidget* parent, const QString& qrUrl)
    : QDialog(parent) {
    const DialogFrame frame = DialogFrame::build(*this, QStringLiteral("wechatBindingDialog"), 400);
    frame.title->setObjectName(QStringLiteral("wechatBindingTitle"));
    frame.title->setText(QStringLiteral("绑定微信"));
    frame.message->setObjectName(QStringLiteral("wechatBindingText"));
    frame.message->setText(QStringLiteral("您当前账号未进行微信绑定，扫描下方二维码进行绑定"));
    frame.message->setAlignment(Qt::AlignHCenter);

    auto* lead = new QLabel(QStringLiteral("绑定微信，接收查询完成通知"), this);
    lead->setObjectName(QStringLiteral("wechatBindingLead"));
    lead->setAlignment(Qt::AlignHCenter);
    auto* code = new QrCodeView(qrUrl, this);
    code->setObjectName(QStringLiteral("wechatBindingQr"));
    code->setToolTip(qrUrl);
    // Between the title and the buttons: the bold line, the text, then the code.
    frame.body->insertWidget(1, lead);
    // The index counts the lead inserted just above, so these two inserts must stay in this order.
    frame.body->insertWidget(3, code, 0, Qt::AlignHCenter);

    auto* cancel = DialogFrame::addButton(frame, *this, QStringLiteral("取消"),
                                          QStringLiteral("wechatBindingCancel"));
    m_done = DialogFrame::addButton(frame, *this, QStringLiteral("我已绑定成功"),
                                    QStringLiteral("wechatBindingDone"), "primary");
    m_done->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, [this] { confirmBound(); });
}

QCoro::Task<void> WechatBindingDialog::confirmBound() {
    // The guard tells whether the dialog was destroyed while the check was pending; if it was, the
    // coroutine ends without touching m_done.
    QPointer<WechatBindingDialog> self(this);
    m_done->setEnabled(false);
    // Only binding.bound is read here; the QR address and message it also carries are not used by
    // this dialog.
    const WechatBinding binding = co_await checkWechatBinding();
    if (!self)
        co_return;
    m_done->setEnabled(true);
    if (binding.bound) {
        accept();
        co_return;
    }
    // The button was enabled again above, so the user can scan and retry from this same dialog.
    NoticeBar::post(this, {QStringLiteral("绑定失败，请确认扫码成功"), Notice::kResult, true});
}

} // namespace kelvarn
