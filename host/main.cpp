#include "shell/ApplicationModule.h"

#include <QApplication>
#include <QWidget>

#ifdef Q_OS_WIN
#include "TitleBarThemeFilter.h"
#include "win32/CommandLine.h"
#include "win32/Console.h"
#endif

// The program: the application object and its one window; the module does the rest.
int main([[maybe_unused]] int argc, char** argv) {
#ifdef Q_OS_WIN
    // Output shows in the console of a command prompt that started the program. The arguments
    // come from the UTF-16 command line: the C runtime's argv has lost what the ANSI code page
    // cannot hold. The toolkit would read a changed argv in that code page too, so the module's
    // list is made here from the UTF-8 texts, after the toolkit took out its own options.
    kelvarn::win32::attachConsole();
    kelvarn::win32::Utf8Argv utf8(argv[0], kelvarn::win32::commandLineArguments());
    QApplication application(utf8.count(), utf8.values());
    kelvarn::TitleBarThemeFilter titleBarTheme;
    application.installNativeEventFilter(&titleBarTheme);
    QStringList arguments;
    for (int i = 0; i < utf8.count(); ++i)
        arguments.append(QString::fromUtf8(utf8.values()[i]));
#else
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
#endif
    QWidget window;
    window.setObjectName(QStringLiteral("mainWindow"));
    return kelvarn::runApplication(application, window, arguments);
}
