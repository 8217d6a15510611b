#include "DevBackendFixture.h"

#include "fakes/ClosedLoopbackPort.h"
#include "service/BackendEndpoints.h"
#include "settings/FeedbackPage.h"
#include "ui/FileChoiceDialog.h"
#include "ui/NoticeBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <httplib.h>

#include <memory>

using namespace kelvarn;

namespace {

// The feedback page of a signed-in user in a window of its own, against the in-process stand-in
// backend; what the stand-in stored is read back from its state folder.
class FeedbackPageTest : public DevBackendFixture {
protected:
    void SetUp() override {
        DevBackendFixture::SetUp();
        // The static local is initialised on the first SetUp only, so addUser runs once per
        // process and every later test reuses that id.
        static const qint64 uid = backend().addUser(
            QStringLiteral("feedback-page"), QStringLiteral("pw"), QStringLiteral("13300000000"));
        signIn(QStringLiteral("feedback-page"), QStringLiteral("pw"), QStringLiteral("dev-F"), uid);
        // pictureFile writes into this folder, so a failed folder stops the test before any
        // picture is made.
        ASSERT_TRUE(pictureFolder.isValid());
        // The page is parented to the window, so resetting the window in TearDown deletes the page
        // as well. The window must be shown for the isVisible and focus checks to mean anything.
        window = std::make_unique<QWidget>();
        window->resize(1000, 800);
        auto* layout = new QVBoxLayout(window.get());
        page = new FeedbackPage(window.get());
        layout->addWidget(page);
        window->show();
        // Each test starts with a loaded captcha, so captchaAnswer already holds the answer that
        // is currently valid.
        awaitCaptcha();
    }

    void TearDown() override {
        // Replaces the scripted chooser answer with an empty one. Otherwise a callback that
        // captured a finished test's locals, such as asked or offered, would stay in place.
        answerFileChoicesWith({});
        // The window, and with it the page, is destroyed before the fixture's own teardown runs.
        window.reset();
        DevBackendFixture::TearDown();
    }

    // Looks the name up among all of the page's descendants. A miss records a failure naming the
    // widget and returns null.
    template <typename T = QWidget> T* widget(const QString& name) const {
        T* found = page->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* title() const { return widget<QLineEdit>(QStringLiteral("feedbackTitle")); }
    QPlainTextEdit* content() const {
        return widget<QPlainTextEdit>(QStringLiteral("feedbackContent"));
    }
    QLineEdit* captcha() const { return widget<QLineEdit>(QStringLiteral("feedbackCaptcha")); }
    QPushButton* addTile() const {
        return widget<QPushButton>(QStringLiteral("feedbackAddPicture"));
    }
    // The tiles that show a picture, in order.
    QList<QLabel*> tiles() const {
        QList<QLabel*> shown;
        // findChildren also returns tiles that are hidden. Only those visible relative to the page
        // count, and isVisibleTo does not depend on whether the window itself is on screen.
        for (QLabel* tile : page->findChildren<QLabel*>(QStringLiteral("feedbackPicture"))) {
            if (tile->isVisibleTo(page))
                shown.append(tile);
        }
        return shown;
    }
    static bool isUploading(QLabel* tile) {
        auto* spinner = tile->findChild<QWidget*>(QStringLiteral("feedbackPictureUploading"));
        // A tile without a spinner child counts as not uploading.
        return spinner && spinner->isVisibleTo(tile);
    }

    void awaitCaptcha() const {
        // An ASSERT inside a helper ends only the helper, not the calling test. The captcha gets
        // at most 10 s to finish loading.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isCaptchaLoading(); }, 10000));
    }
    // Reads the answer to the current captcha through lastConsoleValue with the captcha's label.
    // The submission tests type this answer in.
    static QString captchaAnswer() { return lastConsoleValue(QStringLiteral("反馈验证码:")); }

    // A real picture file of the given colour; bytes, when given, replace its content.
    QString pictureFile(const QString& name, Qt::GlobalColor colour,
                        std::optional<QByteArray> bytes = {}) const {
        const QString path = pictureFolder.filePath(name);
        // With bytes, the file holds exactly those bytes, empty or oversized, and colour is
        // ignored. Otherwise it is a 120x90 PNG in a single colour, so pixel (0,0) identifies the
        // picture after the upload round trip.
        if (bytes) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*bytes);
        } else {
            QImage image(120, 90, QImage::Format_RGB32);
            image.fill(colour);
            EXPECT_TRUE(image.save(path, "PNG"));
        }
        return path;
    }

    // Clicks the add tile with the chooser answering path; the upload is left running.
    void startAdding(const QString& path) const {
        // The callback captures path by value, so it still holds the path after this helper
        // returns, when the page finally asks for it.
        answerFileChoicesWith([path](const FileChoice&) { return std::optional<QString>(path); });
        addTile()->click();
    }
    void addPicture(const QString& path) const {
        startAdding(path);
        // Ends as soon as the page stops adding, whether the upload succeeded or failed; callers
        // check the notice and the tiles to tell which.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isAddingPicture(); }, 10000));
    }
    // Clicks the close mark on the picture at position index.
    void removePictureAt(int index) const {
        // index counts only the tiles that are shown, so index 0 is the first picture still on the
        // form.
        const QList<QLabel*> shown = tiles();
        ASSERT_LT(index, shown.size());
        auto* close =
            shown.at(index)->findChild<QToolButton*>(QStringLiteral("feedbackPictureRemove"));
        ASSERT_NE(close, nullptr);
        close->click();
    }

    void fill(const QString& titleText, const QString& contentText, const QString& answer) const {
        title()->setText(titleText);
        content()->setPlainText(contentText);
        captcha()->setText(answer);
    }
    void submit() const {
        widget<QPushButton>(QStringLiteral("feedbackSubmit"))->click();
        // qWaitFor checks its condition before it waits. A submission the page refuses without
        // sending anything therefore returns at once.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isSubmitting(); }, 10000));
    }

    QString notice() const {
        NoticeBar* bar = NoticeBar::of(window.get());
        // An empty string stands for no notice: either the page has no bar or the bar is hidden.
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    bool noticeIsError() const {
        NoticeBar* bar = NoticeBar::of(window.get());
        // Reads the bar's dynamic "error" property; a bar without it counts as a plain notice.
        return bar && bar->property("error").toBool();
    }
    void clearNotice() const {
        // Hiding the bar lets the next notice() call see only messages shown after this point.
        if (NoticeBar* bar = NoticeBar::of(window.get()))
            bar->hide();
    }

    // The feedbacks the stand-in has stored, oldest first.
    static QList<QJsonObject> storedFeedback() {
        // One JSON object per line. A missing file gives an empty list, blank lines are skipped,
        // and a line that is not valid JSON becomes an empty object.
        QFile file(QDir(stateDir()).filePath(QStringLiteral("feedback.jsonl")));
        QList<QJsonObject> records;
        if (!file.open(QIODevice::ReadOnly))
            return records;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                records.append(QJsonDocument::fromJson(line).object());
        }
        return records;
    }
    static qsizetype storedUploads() {
        // A missing uploads folder lists no entries, so the count is 0.
        return QDir(QDir(stateDir()).filePath(QStringLiteral("media/uploads")))
            .entryList(QDir::Files)
            .size();
    }
    // The addresses of the last stored feedback, by the colour of the picture each serves.
    static QStringList submittedPictures() {
        const QString imgs = storedFeedback().last().value(QStringLiteral("imgs")).toString();
        QStringList colours;
        for (const QString& address : imgs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto served = fetch(address);
            QImage picture;
            if (served)
                picture.loadFromData(QByteArray::fromStdString(served->body));
            colours.append(picture.isNull() ? QStringLiteral("?")
                                            : picture.pixelColor(0, 0).name());
        }
        return colours;
    }

    // A temporary folder that is removed when the fixture is destroyed.
    QTemporaryDir pictureFolder;
    std::unique_ptr<QWidget> window;
    // Not owned here: the window deletes it. Tests that delete it themselves set it to null.
    FeedbackPage* page = nullptr;
};

// The colour names that submittedPictures produces: Qt::red becomes "#ff0000". RGB32 PNGs keep the
// colour exact, so the names match.
const QString red = QColor(Qt::red).name();
const QString green = QColor(Qt::green).name();
const QString blue = QColor(Qt::blue).name();

TEST_F(FeedbackPageTest, OpeningShowsACaptcha) {
    auto* picture = widget<QLabel>(QStringLiteral("feedbackCaptchaImage"));
    EXPECT_FALSE(picture->pixmap().isNull());
    // The captcha image keeps a fixed 100x34 size.
    EXPECT_EQ(picture->size(), QSize(100, 34));
    EXPECT_FALSE(captchaAnswer().isEmpty());

    // The refresh button asks for another one, and rests while it loads.
    auto* refresh = widget<QPushButton>(QStringLiteral("feedbackCaptchaRefresh"));
    auto* spinner = widget(QStringLiteral("feedbackCaptchaSpinner"));
    const QString before = captchaAnswer();
    // While the new captcha loads, the refresh button is disabled and the spinner shows. Both
    // return to their resting state once it has arrived.
    refresh->click();
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_TRUE(spinner->isVisibleTo(page));
    awaitCaptcha();
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_FALSE(spinner->isVisibleTo(page));
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_NE(captchaAnswer(), before);
}

TEST_F(FeedbackPageTest, SuccessSendsTheFormEmptiesItAndLoadsANewCaptcha) {
    addPicture(pictureFile(QStringLiteral("a.png"), Qt::red));
    addPicture(pictureFile(QStringLiteral("b.png"), Qt::green));
    const QString firstAnswer = captchaAnswer();
    const qsizetype before = storedFeedback().size();
    // The title is padded with spaces and the content uses all three line endings. The stored
    // record holds the trimmed title and the content with every break turned into \n.
    fill(QStringLiteral("  导出按钮  "), QStringLiteral("第一行\r\n第二行\r第三行"), firstAnswer);
    submit();

    EXPECT_EQ(notice(), QStringLiteral("反馈成功，感谢您的支持"));
    EXPECT_FALSE(noticeIsError());
    // ASSERT, so that last() below is never read from a list with no new record.
    ASSERT_EQ(storedFeedback().size(), before + 1);
    const QJsonObject stored = storedFeedback().last();
    EXPECT_EQ(stored.value(QStringLiteral("title")).toString(), QStringLiteral("导出按钮"));
    EXPECT_EQ(stored.value(QStringLiteral("content")).toString(),
              QStringLiteral("第一行\n第二行\n第三行"));
    // The pictures are stored in the order they were added.
    EXPECT_EQ(submittedPictures(), (QStringList{red, green}));

    // After success the form is emptied, including the tiles, and a new captcha is loaded that
    // replaces the answer just used.
    EXPECT_TRUE(title()->text().isEmpty());
    EXPECT_TRUE(content()->toPlainText().isEmpty());
    EXPECT_TRUE(captcha()->text().isEmpty());
    EXPECT_TRUE(tiles().isEmpty());
    awaitCaptcha();
    EXPECT_NE(captchaAnswer(), firstAnswer);
    EXPECT_FALSE(widget<QLabel>(QStringLiteral("feedbackCaptchaImage"))->pixmap().isNull());
}

TEST_F(FeedbackPageTest, WrongCaptchaShowsTheBackendsMessageAndKeepsTheForm) {
    addPicture(pictureFile(QStringLiteral("a.png"), Qt::red));
    const QString firstAnswer = captchaAnswer();
    // This fixed text stands for a wrong answer.
    fill(QStringLiteral("标题"), QStringLiteral("内容"), QStringLiteral("0000"));
    submit();

    EXPECT_EQ(notice(), QStringLiteral("验证码错误"));
    EXPECT_TRUE(noticeIsError());
    EXPECT_EQ(title()->text(), QStringLiteral("标题"));
    EXPECT_EQ(content()->toPlainText(), QStringLiteral("内容"));
    EXPECT_EQ(captcha()->text(), QStringLiteral("0000"));
    EXPECT_EQ(tiles().size(), 1);
    // A refused submission also fetches a new captcha. The old answer stops applying, so the retry
    // below types the new one.
    awaitCaptcha();
    EXPECT_NE(captchaAnswer(), firstAnswer);

    // The picture's address is still there for the next try.
    captcha()->setText(captchaAnswer());
    submit();
    EXPECT_EQ(notice(), QStringLiteral("反馈成功，感谢您的支持"));
    // The upload address kept from before the refusal is sent with the retry, so the picture is
    // not uploaded a second time.
    EXPECT_EQ(submittedPictures(), QStringList{red});
}

TEST_F(FeedbackPageTest, IncompleteFormIsRefusedWithoutAsking) {
    struct Case {
        const char* what;
        QString title;
        QString content;
        bool withAnswer;
    };
    // Each case leaves exactly one field blank. A title or captcha made of spaces only, and
    // content of spaces, newline and tab, all count as empty.
    const Case cases[] = {
        {"spaces-only title", QStringLiteral("   "), QStringLiteral("内容"), true},
        {"blank content", QStringLiteral("标题"), QStringLiteral(" \n\t "), true},
        {"no captcha answer", QStringLiteral("标题"), QStringLiteral("内容"), false},
    };
    for (const Case& test : cases) {
        // Each case starts without a notice, so the notice checked belongs to that case alone.
        clearNotice();
        const qsizetype before = storedFeedback().size();
        fill(test.title, test.content, test.withAnswer ? captchaAnswer() : QStringLiteral("  "));
        submit();
        EXPECT_EQ(notice(), QStringLiteral("请填写完整反馈信息")) << test.what;
        EXPECT_EQ(storedFeedback().size(), before) << test.what;
        // The typed fields stay as they were, so the user can complete the form.
        EXPECT_EQ(title()->text(), test.title) << test.what;
    }
    // Enter in the captcha field submits as the button does.
    clearNotice();
    // The fields still hold the last case, with a captcha of spaces, so Return is refused with the
    // same notice as the button.
    QTest::keyClick(captcha(), Qt::Key_Return);
    EXPECT_EQ(notice(), QStringLiteral("请填写完整反馈信息"));
}

TEST_F(FeedbackPageTest, TabReachesEachCloseMarkBeforeTheAddTile) {
    addPicture(pictureFile(QStringLiteral("a.png"), Qt::red));
    addPicture(pictureFile(QStringLiteral("b.png"), Qt::green));
    // Expected order: content, then each picture's close mark in tile order, then the add tile,
    // then the captcha field.
    QList<QWidget*> expected{content()};
    for (QLabel* tile : tiles())
        expected.append(tile->findChild<QToolButton*>(QStringLiteral("feedbackPictureRemove")));
    expected.append({addTile(), captcha()});
    // Focus moves only inside the active window, so the test waits until the window is active
    // before tabbing.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    content()->setFocus();
    QList<QWidget*> reached{QApplication::focusWidget()};
    // Tabs once for each widget still expected, then compares the whole path, so a wrong step
    // shows where it left the order.
    while (reached.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, expected);
}

TEST_F(FeedbackPageTest, BackendDownShowsTheNetworkError) {
    // Points the page at a loopback port with nothing listening on it, so the request fails to
    // connect. The page picks up the variable for requests made after it is set.
    qputenv("KELVARN_API_BASE",
            "http://127.0.0.1:" + QByteArray::number(fakes::closedLoopbackPort()));
    fill(QStringLiteral("标题"), QStringLiteral("内容"), captchaAnswer());
    submit();
    EXPECT_TRUE(notice().startsWith(QStringLiteral("网络异常: "))) << notice().toStdString();
    // The message must carry detail after the prefix, not just the prefix itself.
    EXPECT_GT(notice().size(), QStringLiteral("网络异常: ").size());
    EXPECT_TRUE(noticeIsError());
    EXPECT_EQ(title()->text(), QStringLiteral("标题"));
    // The new captcha cannot come either: the picture stays empty and the refresh button usable.
    awaitCaptcha();
    EXPECT_TRUE(widget<QLabel>(QStringLiteral("feedbackCaptchaImage"))->pixmap().isNull());
    EXPECT_TRUE(widget<QPushButton>(QStringLiteral("feedbackCaptchaRefresh"))->isEnabled());
}

TEST_F(FeedbackPageTest, SixthPictureIsRefused) {
    const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    // Five pictures reach the limit. The add tile is visible before each one and hidden after the
    // fifth.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(addTile()->isVisible()) << i;
        addPicture(pictureFile(QStringLiteral("p%1.png").arg(i), colours[i]));
    }
    ASSERT_EQ(tiles().size(), 5);
    EXPECT_FALSE(addTile()->isVisible());

    int asked = 0;
    answerFileChoicesWith([&asked](const FileChoice&) {
        ++asked;
        return std::optional<QString>();
    });
    // click() on a hidden button still emits its signal, so the page itself refuses here. It shows
    // the limit notice without asking the chooser, which is why asked stays 0.
    addTile()->click();
    EXPECT_EQ(notice(), QStringLiteral("最多只能上传 5 张图片"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(tiles().size(), 5);

    // Dropping one picture below the limit brings the add tile back.
    removePictureAt(0);
    EXPECT_EQ(tiles().size(), 4);
    EXPECT_TRUE(addTile()->isVisible());
}

TEST_F(FeedbackPageTest, ChooserOffersPictureTypes) {
    std::optional<FileChoice> offered;
    answerFileChoicesWith([&offered](const FileChoice& choice) {
        offered = choice;
        return std::optional<QString>();
    });
    addTile()->click();
    // The chooser is asked for a file to open, not one to save, limited to the six picture
    // extensions in this order.
    ASSERT_TRUE(offered);
    EXPECT_FALSE(offered->save);
    EXPECT_EQ(offered->extensions,
              (QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                           QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("webp")}));
    // Answering with no file, as when the user cancels, adds no tile and leaves the add tile
    // ready.
    EXPECT_TRUE(tiles().isEmpty());
    EXPECT_TRUE(addTile()->isEnabled());
}

TEST_F(FeedbackPageTest, FailedUploadLeavesNoTrace) {
    addPicture(pictureFile(QStringLiteral("a.png"), Qt::red));
    // The stand-in refuses an empty picture.
    addPicture(pictureFile(QStringLiteral("empty.png"), Qt::black, QByteArray()));
    EXPECT_EQ(notice(), QStringLiteral("图片上传失败"));
    EXPECT_TRUE(noticeIsError());
    // The failed picture's tile is removed again, leaving only the red one.
    ASSERT_EQ(tiles().size(), 1);
    EXPECT_TRUE(addTile()->isEnabled());

    addPicture(pictureFile(QStringLiteral("b.png"), Qt::blue));
    fill(QStringLiteral("标题"), QStringLiteral("内容"), captchaAnswer());
    submit();
    // The failed upload contributes no address, so only red and blue are sent.
    EXPECT_EQ(submittedPictures(), (QStringList{red, blue}));
}

TEST_F(FeedbackPageTest, OversizedPictureIsRefusedBeforeUploading) {
    const qsizetype uploadsBefore = storedUploads();
    const QString large =
        pictureFile(QStringLiteral("large.png"), Qt::black,
                    QByteArray(static_cast<qsizetype>(backend::maxSuggestionImageBytes) + 1, 'x'));
    addPicture(large);
    EXPECT_EQ(notice(), QStringLiteral("图片大小不能超过 5MB"));
    EXPECT_TRUE(noticeIsError());
    EXPECT_TRUE(tiles().isEmpty());
    // The upload count is unchanged, so the page refused the file before sending it.
    EXPECT_EQ(storedUploads(), uploadsBefore);
    EXPECT_TRUE(addTile()->isEnabled());
}

TEST_F(FeedbackPageTest, AddTileIsInactiveWhileUploading) {
    startAdding(pictureFile(QStringLiteral("a.png"), Qt::red));
    // The tile appears as soon as the upload starts and shows a spinner. The add tile stays
    // disabled until the upload ends.
    ASSERT_EQ(tiles().size(), 1);
    EXPECT_FALSE(addTile()->isEnabled());
    EXPECT_TRUE(isUploading(tiles().first()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isAddingPicture(); }, 10000));
    EXPECT_TRUE(addTile()->isEnabled());
    EXPECT_FALSE(isUploading(tiles().first()));
    // The tile's picture may arrive after the upload flag clears, so it is waited for separately.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tiles().first()->pixmap().isNull(); }, 5000));
}

// Each address stays with its own picture: a picture removed while its upload runs leaves no
// address behind, and removing an earlier picture later takes exactly that picture's address.
TEST_F(FeedbackPageTest, RemovedPicturesTakeTheirOwnAddresses) {
    // Trace: red is uploaded. Green is removed while its upload runs, so no tile and no notice are
    // left once that upload ends. Then blue is added, giving [red, blue]. Removing index 0 leaves
    // [blue], and only blue's address is submitted.
    addPicture(pictureFile(QStringLiteral("a.png"), Qt::red));
    startAdding(pictureFile(QStringLiteral("b.png"), Qt::green));
    removePictureAt(1); // before its upload has answered
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isAddingPicture(); }, 10000));
    EXPECT_EQ(tiles().size(), 1);
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString();

    addPicture(pictureFile(QStringLiteral("c.png"), Qt::blue));
    removePictureAt(0);
    ASSERT_EQ(tiles().size(), 1);
    fill(QStringLiteral("标题"), QStringLiteral("内容"), captchaAnswer());
    submit();
    EXPECT_EQ(notice(), QStringLiteral("反馈成功，感谢您的支持"));
    EXPECT_EQ(submittedPictures(), QStringList{blue});
}

// The feedback carries every picture the form shows: a submission while one still uploads waits.
TEST_F(FeedbackPageTest, SubmissionWaitsForAPictureStillUploading) {
    const qsizetype stored = storedFeedback().size();
    startAdding(pictureFile(QStringLiteral("a.png"), Qt::red));
    fill(QStringLiteral("标题"), QStringLiteral("内容"), captchaAnswer());
    submit();
    // The refusal is checked before any request, so isSubmitting never turns on and nothing is
    // stored.
    EXPECT_EQ(notice(), QStringLiteral("图片正在上传，请稍后提交"));
    EXPECT_EQ(storedFeedback().size(), stored);
    EXPECT_EQ(tiles().size(), 1);

    // Once the upload has finished, the same form submits and carries the red picture.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->isAddingPicture(); }, 10000));
    submit();
    EXPECT_EQ(notice(), QStringLiteral("反馈成功，感谢您的支持"));
    EXPECT_EQ(submittedPictures(), QStringList{red});
}

TEST_F(FeedbackPageTest, LimitsOfTitleAndContent) {
    // Setting 80 characters keeps only maxTitleLength of them.
    title()->setText(QString(80, QLatin1Char('t')));
    EXPECT_EQ(title()->text().size(), FeedbackPage::maxTitleLength);

    content()->setPlainText(QString(990, QLatin1Char('c')));
    content()->moveCursor(QTextCursor::End);
    // From 990 characters, 20 key presses add only 10, because typing stops at 1000. The counter
    // then reads 1000 of 1000.
    QTest::keyClicks(content(), QString(20, QLatin1Char('k')));
    EXPECT_EQ(content()->toPlainText(),
              QString(990, QLatin1Char('c')) + QString(10, QLatin1Char('k')));
    EXPECT_EQ(widget<QLabel>(QStringLiteral("feedbackContentCount"))->text(),
              QStringLiteral("1000/1000"));

    // Setting text directly is cut to maxContentLength as well, not only typing.
    content()->setPlainText(QString(1200, QLatin1Char('p')));
    EXPECT_EQ(content()->toPlainText().size(), FeedbackPage::maxContentLength);
}

TEST_F(FeedbackPageTest, LeavingThePageDropsLateResults) {
    const qsizetype uploads = storedUploads() + 1;
    startAdding(pictureFile(QStringLiteral("a.png"), Qt::red));
    QPointer<FeedbackPage> watched(page);
    delete page;
    page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedUploads() >= uploads; }, 10000));
    QTest::qWait(100);
    // QPointer turns null when the page is destroyed, which confirms it is really gone.
    EXPECT_TRUE(watched.isNull());

    // The old page was deleted, so a new one is added to the window's existing layout.
    page = new FeedbackPage(window.get());
    window->layout()->addWidget(page);
    awaitCaptcha();
    const qsizetype stored = storedFeedback().size();
    fill(QStringLiteral("标题"), QStringLiteral("内容"), captchaAnswer());
    widget<QPushButton>(QStringLiteral("feedbackSubmit"))->click();
    // The submission is already sent when the page is deleted. Its reply comes back after the
    // feedback is stored and must be dropped without the page.
    delete page;
    page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedFeedback().size() > stored; }, 10000));
    QTest::qWait(100);
}

} // namespace
