/*
 * Exercises the suffix settings view against a workspace whose settings start from the built-in
 * table. The view is created with a callback that counts changes, so each save, delete or restore
 * is awaited by watching that counter. settle waits until the view's asynchronous load ends. Rows
 * are reached through per-row edit and delete buttons that carry a "suffix" property. Saved
 * settings are read back from the workspace and then passed to the lookup engine.
 */
#include "ScreenFixture.h"

#include "lookup/LookupDomain.h"
#include "storage/SuffixSettingsStore.h"
#include "storage/SuffixSettingsView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace kelvarn;

namespace {

class SuffixSettingsViewTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Each change the view commits bumps the counter, which tests compare against the number
        // of saves made.
        view = new SuffixSettingsView(workspace, [this] { ++changes; });
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->resize(1000, 700);
        view->show();
        // Every test starts with the table fully loaded.
        settle();
    }
    void settle() const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }, 5000));
    }
    QPushButton* rowButton(const QString& name, const QString& suffix) const {
        // The edit and delete buttons of all rows share object names; the "suffix" property picks
        // the row. Returning nullptr lets a test check that a row is gone.
        for (QPushButton* button : view->findChildren<QPushButton*>(name)) {
            if (button->property("suffix").toString() == suffix)
                return button;
        }
        return nullptr;
    }
    void fillEditor(const QString& suffix, const QString& whois = {}, const QString& rdap = {}) {
        auto* field = waitFor<QLineEdit>(QStringLiteral("suffixEditorSuffix"));
        ASSERT_NE(field, nullptr);
        // The field is cleared first, so repeated calls in a loop do not append to the previous
        // entry.
        field->clear();
        QTest::keyClicks(field, suffix);
        find<QLineEdit>(QStringLiteral("suffixEditorWhois"))->setText(whois);
        find<QLineEdit>(QStringLiteral("suffixEditorRdap"))->setText(rdap);
        click(QStringLiteral("suffixEditorSave"));
    }
    QString editorError() const {
        auto* error = find<QLabel>(QStringLiteral("suffixEditorError"));
        // A missing label means the dialog has closed; the placeholder keeps that case distinct
        // from an empty message.
        return error ? error->text() : QStringLiteral("(closed)");
    }

    QPointer<SuffixSettingsView> view;
    int changes = 0;
};

TEST_F(SuffixSettingsViewTest, ShowsTheDefaultTable) {
    EXPECT_EQ(find<QLabel>(QStringLiteral("suffixSettingsCount"))->text(),
              QStringLiteral("共 89 条"));
    EXPECT_EQ(view->settings().first().suffix, QStringLiteral(".com"));
    EXPECT_NE(rowButton(QStringLiteral("suffixSettingsEdit"), QStringLiteral(".mo.cn")), nullptr);
}

TEST_F(SuffixSettingsViewTest, EditorRefusesBadEntriesAndKeepsTheDialogOpen) {
    click(QStringLiteral("suffixSettingsAdd"));
    struct Case {
        QString typed;
        QString message;
    };
    // "." and empty text are both invalid. "COM" is refused as already present, so the duplicate
    // check ignores case.
    const Case cases[] = {{QStringLiteral("."), QStringLiteral("请输入有效后缀")},
                          {QString(), QStringLiteral("请输入有效后缀")},
                          {QStringLiteral("COM"), QStringLiteral("后缀已存在")}};
    for (const Case& c : cases) {
        fillEditor(c.typed);
        EXPECT_EQ(editorError(), c.message) << c.typed.toStdString();
    }
    // After the refusals the dialog is still open; typing clears the message, and cancelling
    // commits nothing.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("suffixEditorSuffix")), QStringLiteral("x"));
    EXPECT_TRUE(editorError().isEmpty()) << "typing clears the message";
    click(QStringLiteral("suffixEditorCancel"));
    EXPECT_EQ(changes, 0);
}

TEST_F(SuffixSettingsViewTest, ASuffixWithoutServersIsSavedShownAndLooksUpAsUnsupported) {
    click(QStringLiteral("suffixSettingsAdd"));
    // The padded, upper-case entry is saved as ".qwe": it is trimmed, lower-cased and given a
    // leading dot, with both servers left empty.
    fillEditor(QStringLiteral(" QWE "));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 5000));
    EXPECT_EQ(find<QLabel>(QStringLiteral("suffixSettingsCount"))->text(),
              QStringLiteral("共 90 条"));
    const QList<SuffixSetting> saved = awaitTask(loadSuffixSettings(workspace));
    ASSERT_EQ(saved.last().suffix, QStringLiteral(".qwe"));
    EXPECT_TRUE(saved.last().whoisServer.isEmpty());
    EXPECT_TRUE(saved.last().rdapUrl.isEmpty());
    // The saved list is the lookup engine's: the new suffix is known, with nowhere to ask.
    const LookupResult result = awaitTask(lookupDomain(QStringLiteral("name.qwe")));
    EXPECT_EQ(result.regStatus, RegStatus::UnsupportedSuffix);
    EXPECT_EQ(result.suffix, QStringLiteral("qwe"));
}

TEST_F(SuffixSettingsViewTest, EditDeleteAndRestoreDefaults) {
    QTest::mouseClick(rowButton(QStringLiteral("suffixSettingsEdit"), QStringLiteral(".com")),
                      Qt::LeftButton);
    // Only the WHOIS server is changed; the edited record keeps its default and common flags.
    fillEditor(QStringLiteral(".com"), QStringLiteral("whois.example.net"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 5000));
    const auto com = std::find_if(view->settings().cbegin(), view->settings().cend(),
                                  [](const SuffixSetting& s) { return s.suffix == u".com"; });
    ASSERT_NE(com, view->settings().cend());
    EXPECT_EQ(com->whoisServer, QStringLiteral("whois.example.net"));
    EXPECT_TRUE(com->isDefault && com->isCommon) << "editing keeps the record's kind";

    QTest::mouseClick(rowButton(QStringLiteral("suffixSettingsDelete"), QStringLiteral(".net")),
                      Qt::LeftButton);
    click(QStringLiteral("deleteConfirmDelete"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 2; }, 5000));
    EXPECT_EQ(rowButton(QStringLiteral("suffixSettingsEdit"), QStringLiteral(".net")), nullptr);
    // Deleting .net after confirmation leaves 89 - 1 = 88 stored entries.
    EXPECT_EQ(awaitTask(loadSuffixSettings(workspace)).size(), 88);

    click(QStringLiteral("suffixSettingsRestore"));
    click(QStringLiteral("confirmDialogConfirm"));
    // A restore after confirmation brings back all 89 defaults and leaves the stored setting
    // non-empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 3 && !view->isLoading(); }, 5000));
    settle();
    EXPECT_EQ(view->settings().size(), 89);
    EXPECT_FALSE(awaitTask(workspace.getSetting(QStringLiteral("suffix_settings"))).isEmpty());
}

} // namespace
