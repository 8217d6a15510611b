/*
 * Runs the release download helpers against the fixture's backend. downloadToFile writes the whole
 * body and reports progress up to 1.0. A missing file throws std::runtime_error from both helpers,
 * and downloadSmallFile also throws when the body exceeds its byte cap.
 */
#include "DevBackendFixture.h"
#include "support/AwaitTask.h"

#include "settings/ReleaseDownload.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

using namespace kelvarn;

namespace {

class ReleaseDownloadTest : public DevBackendFixture {};

TEST_F(ReleaseDownloadTest, StreamsTheWholeBodyIntoTheFileWithProgress) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("release.zip"));
    const QUrl url(backend().baseUrl() + QStringLiteral("/download/kelvarn-4.0.3.zip"));
    double lastFraction = 0;

    auto download = downloadToFile(url, target, [&](double fraction) { lastFraction = fraction; });
    awaitTask(std::move(download));

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray body = file.readAll();
    // A zip archive begins with PK, so the file holds the body from its first byte.
    EXPECT_TRUE(body.startsWith("PK"));
    EXPECT_DOUBLE_EQ(lastFraction, 1.0);
}

TEST_F(ReleaseDownloadTest, AMissingFileIsAnHttpFailure) {
    QTemporaryDir dir;
    const QUrl url(backend().baseUrl() + QStringLiteral("/download/absent.zip"));
    EXPECT_THROW(awaitTask(downloadToFile(url, dir.filePath(QStringLiteral("x")), [](double) {})),
                 std::runtime_error);
    EXPECT_THROW(awaitTask(downloadSmallFile(url, 100)), std::runtime_error);
}

TEST_F(ReleaseDownloadTest, ASignatureLargerThanItsCapFails) {
    const QUrl url(backend().baseUrl() + QStringLiteral("/download/kelvarn-4.0.3.zip.sig"));
    EXPECT_EQ(awaitTask(downloadSmallFile(url, 1024)).trimmed().size(), 88);
    // The signature fits in 1024 bytes but not in 40, so the smaller cap throws.
    EXPECT_THROW(awaitTask(downloadSmallFile(url, 40)), std::runtime_error);
}

} // namespace
