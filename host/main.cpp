#include "shell/ApplicationModule.h"

#include <QApplication>
#include <QWidget>

// The program: the application object and its one window; the module does the rest.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("mainWindow"));
    return kelvarn::runApplication(application, window, QApplication::arguments());
}
