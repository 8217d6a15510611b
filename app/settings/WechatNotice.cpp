/*
 * Builds the per-user notice setting key and turns the backend's binding-check reply into a
 * WechatBinding; when the check fails, the QR address comes from the reply's "QrURL" field.
 */
#include "settings/WechatNotice.h"

#include "service/BackendEndpoints.h"

namespace kelvarn {

QString wechatNoticeKey(const QString& userId) {
    return QStringLiteral("wx_notice_open_") + userId;
}

QCoro::Task<WechatBinding> checkWechatBinding() {
    const ApiEnvelope reply = co_await backend::checkWechatBinding();
    if (isServiceOk(reply))
        co_return WechatBinding{true, {}, {}};
    const QString message = reply.msg();
    co_return WechatBinding{false, reply.json().value(QStringLiteral("QrURL")).toString(),
                            message.isEmpty() ? QStringLiteral("未获取到二维码") : message};
}

} // namespace kelvarn
