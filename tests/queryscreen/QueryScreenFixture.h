#pragma once

#include "fakes/FakeWhoisServer.h"
#include "query/QueryListStore.h"
#include "query/QueryRunner.h"
#include "query/QueryScreen.h"
#include "query/QueryTableModel.h"
#include "storage/Database.h"
#include "storage/WorkspaceDatabase.h"
#include "support/AwaitTask.h"
#include "support/TemporaryWorkspace.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace kelvarn::screentest {

// The replies of the loopback WHOIS fake.
inline const QByteArray kRegisteredReply =
    "Domain Name: X\r\nRegistrar: Fake Registrar\r\nCreation Date: 2020-05-01T10:20:30Z\r\n";
inline const QByteArray kUnregisteredReply = "No match for domain\r\n";

// The real query screen, shown in a window of its own, over an open workspace in a temporary
// folder and a real runner whose com, net and top names are answered by a WHOIS fake on the
// loopback interface. Its model is watched by QAbstractItemModelTester for the whole test.
class QueryScreenFixture : public TemporaryWorkspace {
protected:
    static constexpr int kWaitMs = 10000;

    void SetUp() override;
    void TearDown() override;

    void openScreen(const QString& mode = QStringLiteral("whois"),
                    const QStringList& columns = {QStringLiteral("createdDate"),
                                                  QStringLiteral("registrar")});
    void closeScreen();
    // numbered names in a shown screen, their first rows drawn.
    bool openWithNames(int count);
    // Names "n00000.<suffix>" and on.
    void addNumberedNames(int count, const QString& suffix = QStringLiteral("com"));
    void add(const QStringList& names) { awaitTask(store->addNames(names)); }
    void exec(const QString& sql);
    QStringList column(const QString& sql);
    QString stateOf(const QString& domain);

    QueryTableModel* model() const { return screen->tableModel(); }
    template <typename T = QWidget> T* child(const QString& name) const {
        T* found = screen->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void click(const QString& name);
    // Waits until the rows of the first page are drawn.
    bool waitForRows();
    bool waitForCounters(qint64 total);
    bool waitForCached(int row);
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton);
    QString shownText(int row, int column) const;
    QString noticeText() const;
    bool waitForNotice(const QString& text);
    // A visible top-level dialog by objectName, waiting for it to open.
    QWidget* dialog(const QString& name);
    void answer(const QString& dialogName, const QString& buttonName);
    QMenu* openRowMenu(int row);
    bool waitForRunnerIdle();

    std::shared_ptr<Database> database;
    std::optional<QueryListStore> store;
    fakes::FakeWhoisServer whois;
    std::unique_ptr<QueryRunner> runner;
    std::unique_ptr<QueryScreen> screen;
    std::unique_ptr<QAbstractItemModelTester> tester;

    int watchListAdded = 0;
    QStringList openedLinks;
    // Where the next export goes; a cancelled save dialog when empty.
    QString exportPath;
};

} // namespace kelvarn::screentest
