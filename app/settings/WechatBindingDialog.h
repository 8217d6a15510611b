#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QPushButton;

namespace kelvarn {

// Asks the user to bind a WeChat account by scanning the QR code of the service's binding
// address. "我已绑定成功" asks the service again: bound accepts the dialog; otherwise the red
// notice "绑定失败，请确认扫码成功" shows and the dialog stays. "取消" rejects it.
// objectNames: "wechatBindingDialog", "wechatBindingQr", "wechatBindingCancel",
// "wechatBindingDone".
class WechatBindingDialog : public QDialog {
    Q_OBJECT
public:
    WechatBindingDialog(QWidget* parent, const QString& qrUrl);

private:
    QCoro::Task<void> confirmBound();

    QPushButton* m_done;
};

} // namespace kelvarn
