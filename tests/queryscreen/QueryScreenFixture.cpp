/*
 * Gives each test a real query screen over a temporary workspace and a real runner. SetUp opens
 * the database and the list store, starts the loopback WHOIS fake, routes com, net and top to it,
 * and builds the runner. openScreen then builds a screen over that runner, with an export chooser
 * and a link opener that report through the fixture's fields. Tests drive widgets by objectName
 * and poll with qWaitFor for up to kWaitMs. TearDown drops the screen first, waits for the runner
 * to settle, then releases runner, store and database in reverse order of creation.
 */
#include "QueryScreenFixture.h"

#include "lookup/LookupTables.h"
#include "query/QueryServices.h"
#include "ui/NoticeBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTableView>

namespace kelvarn::screentest {

void QueryScreenFixture::SetUp() {
    // The workspace must exist before its database is taken.
    TemporaryWorkspace::SetUp();
    database = workspace.database();
    store.emplace(database);

    // A failed listen ends SetUp here, so no runner is built.
    ASSERT_TRUE(whois.listen());
    // By default every name is answered at once as registered; tests replace this with per-domain
    // or slower scripts.
    whois.setDefaultScript({fakes::WhoisScript::Behaviour::Reply, kRegisteredReply, 0});
    LookupTables tables;
    for (const char* suffix : {"com", "net", "top"}) {
        const QString key = QString::fromUtf8(suffix);
        tables.whoisServers.insert(key, whois.address());
        tables.knownSuffixes.insert(key);
    }
    LookupTables::install(tables);
    // The runner receives *store, so TearDown must release it before the store.
    runner = std::make_unique<QueryRunner>(
        *store, standardQueryServices([](QString) -> QCoro::Task<QString> { co_return {}; }));
}

void QueryScreenFixture::TearDown() {
    // The screen goes first so nothing starts new work while the runner is waited on.
    closeScreen();
    EXPECT_TRUE(waitForRunnerIdle());
    runner.reset();
    store.reset();
    database.reset();
    TemporaryWorkspace::TearDown();
}

void QueryScreenFixture::openScreen(const QString& mode, const QStringList& columns) {
    screen = std::make_unique<QueryScreen>(workspace, *runner, columns, mode,
                                           [this] { ++watchListAdded; });
    // Fatal reporting aborts the test on the first breach of the model contract. A new tester is
    // made for each screen.
    tester = std::make_unique<QAbstractItemModelTester>(
        screen->tableModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    screen->setExportPathChooser(
        [this](QWidget*, ExportFormat) -> QCoro::Task<std::optional<QString>> {
            // An empty exportPath makes the chooser act like a cancelled save dialog.
            if (exportPath.isEmpty())
                co_return std::nullopt;
            co_return std::optional<QString>(exportPath);
        });
    screen->setLinkOpener([this](const QString& address) {
        openedLinks.append(address);
        return true;
    });
    // A fixed size and an exposed window make the table paint, which is what asks for the first
    // page.
    screen->resize(1200, 720);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
}

bool QueryScreenFixture::openWithNames(int count) {
    addNumberedNames(count);
    openScreen();
    return waitForCounters(count) && waitForRows();
}

void QueryScreenFixture::closeScreen() {
    // The tester watches the screen's model, so it is dropped before the screen that owns it.
    tester.reset();
    screen.reset();
}

void QueryScreenFixture::addNumberedNames(int count, const QString& suffix) {
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("n%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(suffix));
    add(names);
}

void QueryScreenFixture::exec(const QString& sql) {
    awaitTask(database->run([sql](SqlConnection& c) { c.exec(sql); }));
}

QStringList QueryScreenFixture::column(const QString& sql) {
    return awaitTask(database->run([sql](SqlConnection& c) {
        QStringList values;
        // Collects column 0 of every result row as text; a query with no rows gives an empty list.
        SqlStatement s = c.prepare(sql);
        while (s.step())
            values.append(s.text(0));
        return values;
    }));
}

QString QueryScreenFixture::stateOf(const QString& domain) {
    const QStringList states = column(
        QStringLiteral("SELECT query_state FROM query_results WHERE domain='") + domain + u'\'');
    // A domain with no row reads as "<missing>".
    return states.value(0, QStringLiteral("<missing>"));
}

void QueryScreenFixture::click(const QString& name) {
    auto* button = child<QAbstractButton>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

bool QueryScreenFixture::waitForRows() {
    return QTest::qWaitFor(
        [this] { return model()->total() > 0 && model()->cachedRow(0).has_value(); }, kWaitMs);
}

bool QueryScreenFixture::waitForCounters(qint64 total) {
    return QTest::qWaitFor([this, total] { return model()->total() == total; }, kWaitMs);
}

bool QueryScreenFixture::waitForCached(int row) {
    return QTest::qWaitFor([this, row] { return model()->cachedRow(row).has_value(); }, kWaitMs);
}

void QueryScreenFixture::clickCell(int row, int column, Qt::KeyboardModifiers modifiers,
                                   Qt::MouseButton button) {
    auto* table = child<QTableView>(QStringLiteral("queryTable"));
    const QModelIndex index = model()->index(row, column);
    // Scrolling first brings the row into view, so visualRect returns its on-screen rectangle.
    table->scrollTo(index);
    const QRect rect = table->visualRect(index);
    // Right of the middle, away from the domain's link text.
    QTest::mouseClick(table->viewport(), button, modifiers,
                      QPoint(rect.right() - 4, rect.center().y()));
}

QString QueryScreenFixture::shownText(int row, int column) const {
    return model()->index(row, column).data().toString();
}

QString QueryScreenFixture::noticeText() const {
    NoticeBar* bar = NoticeBar::of(screen.get());
    // No bar, or a hidden one, reads as empty text.
    return bar && bar->isVisible() ? bar->text() : QString();
}

bool QueryScreenFixture::waitForNotice(const QString& text) {
    return QTest::qWaitFor([&] { return noticeText() == text; }, kWaitMs);
}

QWidget* QueryScreenFixture::dialog(const QString& name) {
    QWidget* found = nullptr;
    // Nothing found reads as a null dialog, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            // If several visible top-level widgets share the name, the last one found wins. After
            // kWaitMs the result is null.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == name && top->isVisible())
                    found = top;
            }
            return found != nullptr;
        },
        kWaitMs);
    return found;
}

void QueryScreenFixture::answer(const QString& dialogName, const QString& buttonName) {
    QWidget* shown = dialog(dialogName);
    // A failed ASSERT here returns only from this helper; the calling test carries on.
    ASSERT_NE(shown, nullptr) << dialogName.toStdString();
    auto* button = shown->findChild<QAbstractButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QMenu* QueryScreenFixture::openRowMenu(int row) {
    // A right click on the suffix cell is used to open the row menu.
    clickCell(row, QueryTableModel::SuffixColumn, Qt::NoModifier, Qt::RightButton);
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // A menu closed a moment ago may still be waiting for its deletion.
            for (QMenu* candidate : screen->findChildren<QMenu*>(QStringLiteral("queryRowMenu"))) {
                if (candidate->isVisible())
                    menu = candidate;
            }
            return menu != nullptr;
        },
        kWaitMs);
    return menu;
}

bool QueryScreenFixture::waitForRunnerIdle() {
    // Idle means not running and also settled; both must hold.
    return QTest::qWaitFor([this] { return !runner->isRunning() && runner->isSettled(); }, kWaitMs);
}

} // namespace kelvarn::screentest
