/*
 * Runs the client's content endpoints against the local development backend that the fixture
 * starts: deletion-time lookup, version info, the sensitive-word dictionary, promotions, feedback
 * with an uploaded picture and a captcha, and usage events. Each test awaits a backend:: call, and
 * the client finds the server through the address that the fixture puts in the environment before
 * each test. The backend and its state folder last for the whole suite, so tests that sign in
 * first create a user with their own account, phone and device. Captcha answers come from the
 * captured backend console, so the captcha has to be requested before the answer is read.
 */
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "DeletionSchedule.h"
#include "account/SessionStore.h"
#include "query/DeletionTimeClient.h"
#include "service/BackendEndpoints.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <httplib.h>

using namespace kelvarn;

namespace {

using DevBackendContentTest = DevBackendFixture;

// Names whose stand-in answer is, in turn: not listed, listed without a time, listed with one.
QStringList oneNameOfEachKind() {
    // One timestamp is used for every probe, so all names are sorted against the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString unlisted, withoutTime, withTime;
    // The loop tries drop0.com, drop1.com and so on, and stops only once all three slots hold a
    // name.
    for (int i = 0; unlisted.isEmpty() || withoutTime.isEmpty() || withTime.isEmpty(); ++i) {
        const QString name = QStringLiteral("drop%1.com").arg(i);
        const auto endTime = devbackend::deletionTimeFor(name, now);
        // An empty optional means unlisted, zero means listed without a time, and any other value
        // is a time in epoch seconds. The reference binds the matching slot, so the assignment
        // below fills it in place, and only the first name of each kind is kept.
        QString& slot = !endTime ? unlisted : (*endTime == 0 ? withoutTime : withTime);
        if (slot.isEmpty())
            slot = name;
    }
    // The order is fixed: index 0 is unlisted, 1 is listed without a time and 2 is listed with a
    // time. The test below indexes by it.
    return {unlisted, withoutTime, withTime};
}

TEST_F(DevBackendContentTest, DeletionTimesMapEveryNormalisedName) {
    const QStringList names = oneNameOfEachKind();
    // Leading blanks and upper case give a second spelling of names[2]. For example, '  DROP7.COM'
    // has to fold into 'drop7.com'.
    const QString upperCased = QStringLiteral("  ") + names.at(2).toUpper();

    // The stand-in counts from its own clock's day, which may turn during the request.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto results =
        awaitTask(lookupDeletionTimes({names.at(0), names.at(1), names.at(2), upperCased}));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    // Four names go in and three keys come out, because the upper-cased duplicate has to merge
    // into the entry for the lower-case name.
    ASSERT_EQ(results.size(), 3);
    const LookupResult unlisted = results.value(names.at(0));
    EXPECT_EQ(unlisted.deleteTime, QStringLiteral("无"));
    EXPECT_EQ(unlisted.statusText, QStringLiteral("未找到"));
    // An unlisted name still counts as a successful lookup, with regStatus 0.
    EXPECT_TRUE(unlisted.success);
    EXPECT_EQ(unlisted.regStatus, 0);
    // The suffix is the part after the dot, so every dropN.com name yields com.
    EXPECT_EQ(unlisted.suffix, QStringLiteral("com"));

    const LookupResult withoutTime = results.value(names.at(1));
    // A zero time shows the same no-date text as an unlisted name; only statusText tells the two
    // apart.
    EXPECT_EQ(withoutTime.deleteTime, QStringLiteral("无"));
    EXPECT_EQ(withoutTime.statusText, QStringLiteral("已获取"));

    const LookupResult withTime = results.value(names.at(2));
    // The expected date is computed from both bracketing clock readings. If the day turns between
    // them, either date is accepted.
    QStringList possibleDates;
    for (const QDateTime& now : {before, after})
        possibleDates.append(
            QDateTime::fromSecsSinceEpoch(*devbackend::deletionTimeFor(names.at(2), now))
                .toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(possibleDates.contains(withTime.deleteTime)) << withTime.deleteTime.toStdString();
    EXPECT_EQ(withTime.statusText, QStringLiteral("已获取"));
    EXPECT_TRUE(withTime.success);
}

TEST_F(DevBackendContentTest, DeletionDateTextOfTheEpochSeconds) {
    // Zero and negative seconds both count as having no date and give the same placeholder text.
    EXPECT_EQ(backend::deletionDateText(0), QStringLiteral("无"));
    EXPECT_EQ(backend::deletionDateText(-5), QStringLiteral("无"));
    // The seconds come from a local date at noon, so read back as local time they stay on
    // 2025-03-07, away from any midnight edge.
    const QDateTime local(QDate(2025, 3, 7), QTime(12, 0));
    EXPECT_EQ(backend::deletionDateText(local.toSecsSinceEpoch()), QStringLiteral("2025-03-07"));
}

TEST_F(DevBackendContentTest, VersionInfoPointsAtADownloadableArchive) {
    const ApiEnvelope info = awaitTask(backend::lastVersion());
    ASSERT_TRUE(isServiceOk(info));
    EXPECT_EQ(info.value(QStringLiteral("VerCode")).toInt(), 403);
    QString url = info.value(QStringLiteral("VerUrl")).toString();
    ASSERT_TRUE(url.endsWith(QStringLiteral(".exe")));
    // The advertised .exe address is rewritten to the .zip name that the backend serves at the
    // same path.
    url.replace(QStringLiteral(".exe"), QStringLiteral(".zip"));
    const auto archive = fetch(url);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->status, 200);
    // A zip archive starts with the bytes PK, so the first two body bytes show that an archive
    // came back.
    EXPECT_EQ(archive->body.substr(0, 2), "PK");
}

TEST_F(DevBackendContentTest, SensitiveWordsOnlyWhenTheVersionDiffers) {
    // An empty version asks for the whole dictionary.
    const ApiEnvelope full = awaitTask(backend::sensitiveWords(QString()));
    ASSERT_TRUE(isServiceOk(full));
    const QString version = full.value(QStringLiteral("Version")).toString();
    EXPECT_FALSE(version.isEmpty());
    EXPECT_FALSE(full.value(QStringLiteral("Dict")).toArray().isEmpty());

    // Sending back the version just received must give an OK reply with an empty Dict.
    const ApiEnvelope same = awaitTask(backend::sensitiveWords(version));
    EXPECT_TRUE(isServiceOk(same));
    EXPECT_TRUE(same.value(QStringLiteral("Dict")).toArray().isEmpty());
}

TEST_F(DevBackendContentTest, PromotionsPerPlacementWithServedPictures) {
    // Each pair gives a placement id and the number of promotions it must list: 9 lists four,
    // while 10 and 11 list one each.
    for (const auto& [plat, size] : {std::pair{9, 4}, std::pair{10, 1}, std::pair{11, 1}}) {
        const ApiEnvelope reply = awaitTask(backend::promotions(plat, size));
        ASSERT_TRUE(isServiceOk(reply)) << plat;
        EXPECT_FALSE(reply.value(QStringLiteral("ActivityBeta")).toString().isEmpty());
        const QJsonArray list = reply.value(QStringLiteral("List")).toArray();
        ASSERT_EQ(list.size(), size) << plat;
        // Only the first entry's picture is fetched, and fetch expects its address to lie under
        // the backend's base URL.
        const auto picture = fetch(list.at(0).toObject().value(QStringLiteral("Image")).toString());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/bmp");
    }
}

TEST_F(DevBackendContentTest, FeedbackWithUploadedPictureAndCaptcha) {
    const qint64 uid = backend().addUser(QStringLiteral("feedback1"), QStringLiteral("pw"),
                                         QStringLiteral("13200000000"));
    // The new device goes through the SMS step inside signIn, which leaves the token in the
    // session for the upload and the suggestion.
    signIn(QStringLiteral("feedback1"), QStringLiteral("pw"), QStringLiteral("dev-G"), uid);
    QTemporaryDir dir;
    // The non-ASCII file name with a space checks that such paths upload.
    const QString path = dir.filePath(QStringLiteral("截图 1.png"));
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // The 8-byte PNG signature is followed by 3000 filler bytes. The byte-for-byte comparison
    // below checks that the backend returns exactly these bytes.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'x');
    picture.write(bytes);
    picture.close();

    const auto address = awaitTask(backend::uploadSuggestionImage(path));
    ASSERT_TRUE(address);
    EXPECT_TRUE(address->endsWith(QStringLiteral(".png"))) << address->toStdString();
    const auto stored = fetch(*address);
    ASSERT_TRUE(stored);
    EXPECT_EQ(QByteArray::fromStdString(stored->body), bytes);

    // A captcha is requested before each suggestion. This first one is answered wrongly on
    // purpose.
    ASSERT_TRUE(awaitTask(backend::feedbackCaptcha()));
    const QString wrong =
        awaitTask(backend::addSuggestion(QStringLiteral("标题"), QStringLiteral("内容"), {*address},
                                         QStringLiteral("????")))
            .msg();
    EXPECT_EQ(wrong, QStringLiteral("验证码错误"));

    // A new captcha is requested, and its answer is read from the newest console line with the
    // marker, so the answer belongs to this request.
    ASSERT_TRUE(awaitTask(backend::feedbackCaptcha()));
    const QString answer = lastConsoleValue(QStringLiteral("反馈验证码:"));
    const ApiEnvelope accepted = awaitTask(backend::addSuggestion(
        QStringLiteral("标题"), QStringLiteral("第一行\r\n第二行\r第三行"), {*address}, answer));
    // 100000 is the success code, the same one that parseEnvelope gives wrapped successful
    // replies.
    EXPECT_EQ(accepted.code(), 100000);
}

// The stand-in takes pictures up to the size the client refuses beyond, and none larger.
TEST_F(DevBackendContentTest, FeedbackPicturesAreTakenUpToTheSharedLimit) {
    const qint64 uid = backend().addUser(QStringLiteral("feedback2"), QStringLiteral("pw"),
                                         QStringLiteral("13200000001"));
    signIn(QStringLiteral("feedback2"), QStringLiteral("pw"), QStringLiteral("dev-H"), uid);
    QTemporaryDir dir;
    const struct {
        qint64 size;
        bool taken;
    } cases[] = {{backend::maxSuggestionImageBytes, true},
                 {backend::maxSuggestionImageBytes + 1, false},
                 {0, false}};
    for (const auto& test : cases) {
        // Naming each file after its size keeps the three files apart in the one folder.
        const QString path = dir.filePath(QStringLiteral("%1.png").arg(test.size));
        QFile picture(path);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        // With a size of 0 this writes nothing, which makes the empty-file case.
        picture.write(QByteArray(test.size, 'x'));
        picture.close();
        EXPECT_EQ(awaitTask(backend::uploadSuggestionImage(path)).has_value(), test.taken)
            << test.size;
    }
}

TEST_F(DevBackendContentTest, UsageEventsAreAccepted) {
    const ApiEnvelope reply =
        awaitTask(backend::addUsageEvent(3, 5, 4, QStringLiteral("导入关注12个域名")));
    EXPECT_TRUE(isServiceOk(reply));
}

} // namespace
