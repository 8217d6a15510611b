#include "DevBackendFixture.h"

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
    QCoro::waitFor(std::move(download));

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray body = file.readAll();
    EXPECT_TRUE(body.startsWith("PK"));
    EXPECT_DOUBLE_EQ(lastFraction, 1.0);
}

TEST_F(ReleaseDownloadTest, AMissingFileIsAnHttpFailure) {
    QTemporaryDir dir;
    const QUrl url(backend().baseUrl() + QStringLiteral("/download/absent.zip"));
    bool failed = false;
    auto attempt = [&]() -> QCoro::Task<void> {
        try {
            auto download = downloadToFile(url, dir.filePath(QStringLiteral("x")), [](double) {});
            co_await std::move(download);
        } catch (const std::runtime_error&) {
            failed = true;
        }
    };
    QCoro::waitFor(attempt());
    EXPECT_TRUE(failed);
}

} // namespace
