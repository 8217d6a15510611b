/*
 * Builds the install batch script line by line and joins the lines with '\n', ending with a
 * trailing newline. The script first checks that the installation folder can be written. If it
 * cannot, it starts itself again with administrator rights and exits. Otherwise it copies the
 * release, starts the program and deletes itself.
 */
#include "settings/InstallScript.h"

#include <QStringList>

namespace kelvarn {

QString installScriptText(const QString& installationFolder, const QString& extractionFolder,
                          const QString& programFile) {
    // Writing and then deleting this file is how the script learns whether the installation folder
    // is writable, without needing rights.
    const QString testFile = installationFolder + QStringLiteral("\\.write_test");
    // xcopy takes the folder's contents through the "\*" pattern. The trailing backslash added to
    // the destination below marks it as a folder.
    const QString sourcePattern = extractionFolder + QStringLiteral("\\*");
    const QStringList lines = {
        QStringLiteral("@echo off"),
        // The script is UTF-8; without this the interpreter reads it in the OEM code page and
        // a folder with Chinese characters in its name would be mangled.
        QStringLiteral("chcp 65001 > nul"),
        QString(),
        QStringLiteral("if \"%~1\"==\"elevated\" goto :run_update"),
        QString(),
        QStringLiteral("echo. > \"%1\" 2>nul").arg(testFile),
        QStringLiteral("if exist \"%1\" (").arg(testFile),
        QStringLiteral("    del \"%1\" >nul 2>&1").arg(testFile),
        QStringLiteral("    goto :run_update"),
        QStringLiteral(")"),
        QString(),
        QStringLiteral("powershell -Command \"Start-Process -FilePath '%~f0' -ArgumentList "
                       "'elevated' -Verb RunAs\""),
        QStringLiteral("exit /b"),
        QString(),
        QStringLiteral(":run_update"),
        QStringLiteral("timeout /t 1 /nobreak > nul"),
        QStringLiteral("xcopy /s /y \"%1\" \"%2\\\"").arg(sourcePattern, installationFolder),
        QStringLiteral("cd /d \"%1\"").arg(installationFolder),
        QStringLiteral("start \"\" \"%1\"").arg(programFile),
        QStringLiteral("del \"%~f0\""),
    };
    // For example, the line "if exist "C:\App\.write_test" (" comes from the %1 of the line above
    // it being filled with testFile.
    return lines.join(u'\n') + u'\n';
}

} // namespace kelvarn
