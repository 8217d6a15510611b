#include "settings/ReleaseSignature.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>

#include <softpub.h>
#include <wintrust.h>
#endif

namespace kelvarn {

std::optional<QString> releaseSignatureProblem(const QString& executablePath) {
    if (!QFileInfo(executablePath).isFile())
        return QStringLiteral("安装包中缺少程序文件 %1").arg(QFileInfo(executablePath).fileName());
#ifdef Q_OS_WIN
    const std::wstring path = executablePath.toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = path.c_str();

    WINTRUST_DATA trustData{};
    trustData.cbStruct = sizeof trustData;
    trustData.dwUIChoice = WTD_UI_NONE;
    trustData.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    trustData.dwUnionChoice = WTD_CHOICE_FILE;
    trustData.pFile = &fileInfo;
    trustData.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID policy = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status =
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &trustData);
    trustData.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &trustData);
    if (status != ERROR_SUCCESS)
        return QStringLiteral("程序文件签名校验失败 (0x%1)")
            .arg(static_cast<quint32>(status), 8, 16, QLatin1Char('0'));
    return std::nullopt;
#else
    return QStringLiteral("此平台无法校验程序文件签名");
#endif
}

} // namespace kelvarn
