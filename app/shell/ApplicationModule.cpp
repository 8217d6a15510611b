/*
 * Sets up the process and runs the program in a window that the caller supplies. runApplication
 * applies the once-per-process settings, arms the first-paint report, then builds an
 * ApplicationModule and starts it. start prepares the window with its title, opens the shared and
 * start-up databases, starts the promotion and sensitive-word services and finally mounts an
 * AppRoot in the window's layout. The root borrows the module's window manager and start-up
 * database by reference, so the module deletes the root first.
 */
#include "shell/ApplicationModule.h"

#include "settings/PromotionService.h"
#include "settings/SensitiveWordFilter.h"
#include "shell/AppRoot.h"
#include "shell/FirstPaintReport.h"
#include "shell/WindowManager.h"
#include "storage/AppDataDir.h"
#include "storage/Database.h"
#include "storage/SharedDatabase.h"
#include "storage/WorkspaceDatabase.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>

#include <exception>

namespace kelvarn {

namespace {

const QString kWindowTitle = QStringLiteral("VelmoraQuarvo软件");

void installChineseTexts(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&application);
    // When Qt's base translations are not found, the translator is deleted and none is installed.
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

ApplicationModule::ApplicationModule(QWidget& window)
    : m_window(window)
    , m_windows(std::make_unique<WindowManager>(window))
    , m_startupDatabase(std::make_unique<WorkspaceDatabase>()) {}

ApplicationModule::~ApplicationModule() {
    // Runs in the destructor body, before the members are destroyed, so the root never outlives
    // the database and window manager it refers to; if the window already deleted the root, the
    // QPointer is null and nothing happens.
    delete m_root;
}

AppRoot* ApplicationModule::root() const {
    return m_root;
}

QCoro::Task<void> ApplicationModule::start() {
    m_windows->prepare(kWindowTitle);
    try {
        // Loads the SQLite library before the first real use.
        { SqlConnection probe(QStringLiteral(":memory:")); }
        // If any step throws, the later steps in this block are skipped, yet the root below is
        // still mounted.
        co_await SharedDatabase::open();
        co_await m_startupDatabase->open();
        PromotionService::instance().start(SharedDatabase::handle());
        SensitiveWordFilter::instance().start();
    } catch (const std::exception& error) {
        // The shared database holds only caches (promotions, the word list): the program works
        // on without them, and the services try again on their own.
        qWarning().noquote() << "Opening the shared database failed:"
                             << QString::fromUtf8(error.what());
    }
    auto* root = new AppRoot(*m_startupDatabase, *m_windows, &m_window);
    m_root = root;
    // A layout the window already has is reused; otherwise one is created with no margins.
    if (!m_window.layout()) {
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_window.layout()->addWidget(root);
}

void prepareApplication(QApplication& application, const QStringList& arguments) {
    // Example: arguments "prog --data-dir DIR" give index 1, and 2 < 3, so DIR becomes the data
    // directory; a trailing "--data-dir" with nothing after it is ignored.
    const qsizetype dataDir = arguments.indexOf(QStringLiteral("--data-dir"));
    if (dataDir >= 0 && dataDir + 1 < arguments.size())
        setAppDataDirOverride(arguments.at(dataDir + 1));
    QCoreApplication::setApplicationName(QStringLiteral("kelvarn"));
    // Ties the window to the installed desktop entry, so Wayland shells show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvarn"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/img/logo-100.png")));
    installChineseTexts(application);
    Theme::applyTheme(application);
}

int runApplication(QApplication& application, QWidget& window, const QStringList& arguments) {
    prepareApplication(application, arguments);
    reportFirstLoginPaint(&application);
    ApplicationModule module(window);
    // The task is not awaited: start runs until its first suspension and goes on inside the event
    // loop started below, while the module on this stack lives until exec returns.
    module.start();
    return application.exec();
}

} // namespace kelvarn
