#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelvarn {

// The workspace setting that switches the WeChat notice at the end of a batch query: one per
// user, "1" on and "0" off. An empty user id gives the key with nothing after it.
QString wechatNoticeKey(const QString& userId);

// Whether the signed-in account may receive WeChat notices, and if not, how to bind it.
struct WechatBinding {
    bool bound = false;
    QString qrUrl;   // the address to show as a QR code; empty when the service gave none
    QString message; // what to show instead when there is no QR code
};

// Asks the binding check of the service. A failed or unreachable check counts as not bound; its
// message, or "未获取到二维码", stands for the missing QR code.
QCoro::Task<WechatBinding> checkWechatBinding();

} // namespace kelvarn
