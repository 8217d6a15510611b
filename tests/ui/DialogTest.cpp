/*
 * Drives the shared dialogs through a real window with keys and clicks, and checks the answer each
 * one gives back. Each dialog's ask or inform coroutine is wrapped by an Opener that turns its
 * result into one string, so a single table of cases covers all four kinds. DialogSession shows a
 * window that deletes itself on close, starts the opener through collect, and waits for the dialog
 * to appear by its object name. The tests end each dialog by Enter, Esc, closing the parent,
 * typing or a button, then wait for the answer the coroutine writes back.
 */
#include "ui/ConfirmDialog.h"
#include "ui/DeleteConfirmDialog.h"
#include "ui/MessageDialog.h"
#include "ui/TextInputDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace kelvarn;

namespace {

// Each dialog's answer as one text, so that one table covers them all.
using Opener = QCoro::Task<QString> (*)(QWidget* parent);

// Gives "closed" however the message dialog ends, because inform yields no value to tell the
// endings apart.
QCoro::Task<QString> informed(QWidget* parent) {
    co_await MessageDialog::inform(parent, QStringLiteral("提示"), QStringLiteral("导出完成"));
    co_return QStringLiteral("closed");
}

QCoro::Task<QString> confirmed(QWidget* parent) {
    const bool yes = co_await ConfirmDialog::ask(
        parent, QStringLiteral("确认"), QStringLiteral("确定清空吗？"), QStringLiteral("清空"));
    co_return yes ? QStringLiteral("true") : QStringLiteral("false");
}

QCoro::Task<QString> deleteConfirmed(QWidget* parent) {
    const bool yes = co_await DeleteConfirmDialog::ask(parent, QStringLiteral("删除字典"),
                                                       QStringLiteral("删除后不可恢复"));
    co_return yes ? QStringLiteral("true") : QStringLiteral("false");
}

// The fourth field is the initial text, so Enter without typing answers "text:" plus that text. An
// empty optional becomes "nothing", which keeps a cancel apart from confirming an empty string.
QCoro::Task<QString> textEntered(QWidget* parent) {
    const std::optional<QString> text = co_await TextInputDialog::ask(
        parent,
        {QStringLiteral("新建分组"), {}, QStringLiteral("请输入名称"), QStringLiteral("初始")});
    co_return text ? QStringLiteral("text:") + *text : QStringLiteral("nothing");
}

// Writes the opener's answer into outcome when the dialog finishes. Until then outcome stays
// empty, which is how DialogSession tells a pending dialog from an answered one, so outcome must
// outlive the task.
QCoro::Task<void> collect(Opener open, QWidget* parent, std::optional<QString>& outcome) {
    outcome = co_await open(parent);
}

// Enter and Escape go to the focused widget; ParentClosed closes the window that owns the dialog.
enum class Ending { Enter, Escape, ParentClosed };

struct DialogCase {
    const char* what;
    Opener open;
    const char* dialogName;
    Ending ending;
    const char* expected;
};

// A window like the application's (deleted when it closes) with one of the dialogs open above
// it, and the dialog's answer once it comes.
class DialogSession {
public:
    // Initialisation follows declaration order, so m_answer exists before m_waiting starts the
    // coroutine that writes into it. The wait spins the event loop until a visible QDialog child
    // with the given object name turns up. If it times out, dialog() returns null and each test
    // stops at its ASSERT.
    DialogSession(Opener open, const char* dialogName)
        : m_window(new QWidget)
        , m_waiting(collect(open, showWindow(m_window), m_answer)) {
        const bool shown = QTest::qWaitFor([&] {
            m_dialog = m_window->findChild<QDialog*>(QString::fromLatin1(dialogName));
            return m_dialog && m_dialog->isVisible();
        });
        if (!shown)
            m_dialog = nullptr;
    }
    // In the ParentClosed case the window has already deleted itself, so the QPointer is null and
    // this delete does nothing. Otherwise it removes the window and the dialog with it.
    ~DialogSession() { delete m_window.data(); }
    DialogSession(const DialogSession&) = delete;
    DialogSession& operator=(const DialogSession&) = delete;

    QWidget* window() const { return m_window; }
    QDialog* dialog() const { return m_dialog; }
    bool answered() const { return m_answer.has_value(); }
    // Spins the event loop so the suspended coroutine can resume. If no answer comes before
    // qWaitFor's timeout, it returns an empty optional, which then fails the caller's comparison.
    std::optional<QString> answer() {
        if (!QTest::qWaitFor([&] { return m_answer.has_value(); }))
            return std::nullopt;
        return m_answer;
    }

private:
    // Returns the same window so it can be handed to collect inside the member initialiser list.
    // WA_DeleteOnClose makes a close destroy the window, as the application's windows do.
    static QWidget* showWindow(QWidget* window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(800, 600);
        window->show();
        return window;
    }

    // Becomes null when the window deletes itself, so the destructor never deletes it a second
    // time.
    QPointer<QWidget> m_window;
    std::optional<QString> m_answer;
    QCoro::Task<void> m_waiting;
    // Null if the dialog never showed, and it also turns null if the dialog is destroyed along
    // with its window.
    QPointer<QDialog> m_dialog;
};

// Keys go where a user's keys go: to the widget that has the focus.
void pressKey(QDialog* dialog, Qt::Key key) {
    // If nothing has focus, or focus is in another window, the key goes to the dialog itself.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != dialog)
        target = dialog;
    QTest::keyClick(target, key);
}

} // namespace

TEST(SharedDialogs, EnterConfirmsEscCancelsAndAClosedWindowEndsTheWait) {
    const DialogCase cases[] = {
        {"message, Enter", informed, "messageDialog", Ending::Enter, "closed"},
        {"message, Esc", informed, "messageDialog", Ending::Escape, "closed"},
        {"message, window closed", informed, "messageDialog", Ending::ParentClosed, "closed"},
        {"confirm, Enter", confirmed, "confirmDialog", Ending::Enter, "true"},
        {"confirm, Esc", confirmed, "confirmDialog", Ending::Escape, "false"},
        {"confirm, window closed", confirmed, "confirmDialog", Ending::ParentClosed, "false"},
        // Enter keeps: a stray key press must not delete anything.
        {"delete, Enter", deleteConfirmed, "deleteConfirmDialog", Ending::Enter, "false"},
        {"delete, Esc", deleteConfirmed, "deleteConfirmDialog", Ending::Escape, "false"},
        {"delete, window closed", deleteConfirmed, "deleteConfirmDialog", Ending::ParentClosed,
         "false"},
        {"text, Enter", textEntered, "textInputDialog", Ending::Enter, "text:初始"},
        {"text, Esc", textEntered, "textInputDialog", Ending::Escape, "nothing"},
        {"text, window closed", textEntered, "textInputDialog", Ending::ParentClosed, "nothing"},
    };
    // Each case gets its own window and dialog. An ASSERT failure ends the whole test, not just
    // that case.
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        DialogSession session(c.open, c.dialogName);
        ASSERT_NE(session.dialog(), nullptr);
        // Key presses only reach the focused widget once the dialog is the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(session.dialog()));
        // Confirms the coroutine is still suspended, so the answer read later comes from the
        // ending below.
        EXPECT_FALSE(session.answered()) << "answered before the user did";
        switch (c.ending) {
        case Ending::Enter:
            pressKey(session.dialog(), Qt::Key_Return);
            break;
        case Ending::Escape:
            pressKey(session.dialog(), Qt::Key_Escape);
            break;
        // Closing the parent must also end the wait. Every kind then gives its cancel answer, or
        // "closed" for the message dialog.
        case Ending::ParentClosed:
            session.window()->close();
            break;
        }
        EXPECT_EQ(session.answer(), QString::fromUtf8(c.expected));
    }
}

TEST(SharedDialogs, TextInputGivesTheTrimmedTextOfAtMostThirtyCharacters) {
    struct Case {
        const char* what;
        QString typed;
        QString expected;
    };
    const QString forty = QString(40, QLatin1Char('x'));
    // Only spaces still confirms: the trimmed text is empty, giving "text:" rather than "nothing".
    // The forty-character input keeps its first thirty.
    const Case cases[] = {
        {"spaces around", QStringLiteral("  new group  "), QStringLiteral("text:new group")},
        {"too long", forty, QStringLiteral("text:") + forty.left(30)},
        {"only spaces", QStringLiteral("   "), QStringLiteral("text:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogSession session(textEntered, "textInputDialog");
        ASSERT_NE(session.dialog(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(session.dialog()));
        auto* field = session.dialog()->findChild<QLineEdit*>(QStringLiteral("textInputField"));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->hasFocus());
        field->selectAll(); // the initial text is selected, so typing replaces it
        QTest::keyClicks(field, c.typed);
        QTest::mouseClick(session.dialog()->findChild<QWidget*>(QStringLiteral("textInputConfirm")),
                          Qt::LeftButton);
        EXPECT_EQ(session.answer(), c.expected);
    }
}

// Each button is found by object name inside its dialog and clicked once. The delete dialog's own
// delete button is the only way in these tables to get true from it.
TEST(SharedDialogs, ButtonsGiveTheirAnswer) {
    struct Case {
        Opener open;
        const char* dialogName;
        const char* button;
        const char* expected;
    };
    const Case cases[] = {
        {informed, "messageDialog", "messageDialogButton", "closed"},
        {confirmed, "confirmDialog", "confirmDialogConfirm", "true"},
        {confirmed, "confirmDialog", "confirmDialogCancel", "false"},
        {deleteConfirmed, "deleteConfirmDialog", "deleteConfirmDelete", "true"},
        {deleteConfirmed, "deleteConfirmDialog", "deleteConfirmCancel", "false"},
        {textEntered, "textInputDialog", "textInputCancel", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        DialogSession session(c.open, c.dialogName);
        ASSERT_NE(session.dialog(), nullptr);
        auto* button = session.dialog()->findChild<QWidget*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(session.answer(), QString::fromUtf8(c.expected));
    }
}
