/*
 * Maps each outcome code to the Chinese label shown for it. The switch has no case for NotQueried
 * or the unused codes 2 and 6, so they show the same default text as any unknown code.
 */
#include "lookup/RegStatus.h"

namespace kelvarn {

QString statusText(int code) {
    switch (code) {
    case RegStatus::Registered:
        return QStringLiteral("已注册");
    case RegStatus::Available:
        return QStringLiteral("未注册");
    case RegStatus::UnderAudit:
        return QStringLiteral("审核中");
    case RegStatus::Reserved:
        return QStringLiteral("被保留");
    case RegStatus::Failed:
        return QStringLiteral("查询失败");
    case RegStatus::UnsupportedSuffix:
        return QStringLiteral("不支持此后缀");
    case RegStatus::Malformed:
        return QStringLiteral("格式错误");
    case RegStatus::RateLimited:
        return QStringLiteral("被拒绝被限制");
    default:
        return QStringLiteral("未知");
    }
}

} // namespace kelvarn
