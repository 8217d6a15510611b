/*
 * Drives the promotion carousel and banner widgets from a PromotionService whose backend coroutine
 * returns the same canned envelope on every call, so each test decides exactly which items exist.
 * Pictures are written as solid-colour PNGs into a temporary folder and passed as file URLs. A
 * test can then judge what a view shows by sampling the pixel at its centre. The order matters:
 * call offer first, then build the view, then await refresh, and then wait on the event loop,
 * because pages and pictures appear asynchronously.
 */
#include "support/AwaitTask.h"

#include "settings/PromotionBannerView.h"
#include "settings/PromotionCarouselView.h"
#include "settings/PromotionService.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kelvarn;

namespace {

// A promotion service whose backend answers with the given items for every placement.
class CannedPromotions : public testing::Test {
protected:
    // Every picture and the image cache live under this folder, so no test can run if the
    // temporary directory could not be created.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A cached picture of one colour, as the service leaves it on disk.
    QString picture(const QString& name, Qt::GlobalColor colour) const {
        // One fill makes every pixel the same colour, so wherever the view places the picture over
        // its centre, the sampled pixel equals `colour`, whatever the scaling.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT can only be used in functions
        // returning void; a failed save is still reported and the URL is returned anyway.
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path).toString();
    }

    // Replaces the service outright, so a view built after this call sees the new items; this is
    // why the banner test builds a second view after its second offer.
    void offer(const QJsonArray& items) {
        // The lambda captures items by value so the coroutine still has them on every later call;
        // both int arguments are ignored, so every request gets the same list.
        service = std::make_unique<PromotionService>(
            [items](int, int) -> QCoro::Task<ApiEnvelope> {
                // Only List varies between tests; the other envelope fields stay fixed.
                co_return ApiEnvelope(
                    QJsonObject{{QStringLiteral("Code"), 100000},
                                {QStringLiteral("ActivityBeta"), QStringLiteral("v1")},
                                {QStringLiteral("List"), items}});
            },
            folder.filePath(QStringLiteral("ad_image_cache")),
            [] { return QDateTime::currentDateTime(); });
    }

    // grab renders the widget off-screen, so the view need not be shown; e.g. for 320 by 450 the
    // sampled pixel is (160, 225).
    static QColor centreOf(QWidget& widget) {
        const QImage shot = widget.grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    }

    // Declared before service so it is destroyed after it, keeping the cache folder on disk for as
    // long as the service exists.
    QTemporaryDir folder;
    std::unique_ptr<PromotionService> service;
};

// Builds one backend entry with an empty ToUrl, so only the image and title matter to these views.
QJsonObject item(const QString& image, const QString& title) {
    return {{QStringLiteral("Image"), image},
            {QStringLiteral("Title"), title},
            {QStringLiteral("ToUrl"), QString()}};
}

// With two pages, advance steps from page 0 to 1 and then wraps from the last page back to 0, and
// the centre colour follows the page.
TEST_F(CannedPromotions, TheCarouselMovesThroughItsPagesAndWraps) {
    offer({item(picture(QStringLiteral("a.png"), Qt::red), QStringLiteral("A")),
           item(picture(QStringLiteral("b.png"), Qt::blue), QStringLiteral("B"))});
    PromotionCarouselView carousel(*service, nullptr);
    carousel.resize(320, 450);
    // Before refresh completes no items are known, so the carousel starts with no pages.
    EXPECT_EQ(carousel.pageCount(), 0);
    awaitTask(service->refresh());
    ASSERT_EQ(carousel.pageCount(), 2);
    // qWaitFor spins the event loop until the picture has loaded and painted, up to its default
    // timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return centreOf(carousel) == QColor(Qt::red); }));

    carousel.advance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return carousel.currentPage() == 1; }));
    EXPECT_EQ(centreOf(carousel), QColor(Qt::blue));
    carousel.advance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return carousel.currentPage() == 0; }));
    EXPECT_EQ(centreOf(carousel), QColor(Qt::red));
}

// With a single page advance must not move; the 700 ms wait gives any page change time to happen
// before the page and colour are checked.
TEST_F(CannedPromotions, ACarouselOfOnePageStaysPut) {
    offer({item(picture(QStringLiteral("only.png"), Qt::green), QStringLiteral("Only"))});
    PromotionCarouselView carousel(*service, nullptr);
    carousel.resize(320, 450);
    awaitTask(service->refresh());
    carousel.advance();
    QTest::qWait(700);
    EXPECT_EQ(carousel.currentPage(), 0);
    EXPECT_EQ(centreOf(carousel), QColor(Qt::green));
}

// An empty list must leave the banner hidden even though its host is shown; one item makes a new
// banner visible at kHeight, which this test pins at 80.
TEST_F(CannedPromotions, TheBannerShowsOnlyWithAPromotion) {
    offer({});
    QWidget host;
    PromotionBannerView banner(*service, &host);
    host.show();
    awaitTask(service->refresh());
    EXPECT_FALSE(banner.isVisible());

    offer({item(picture(QStringLiteral("banner.png"), Qt::magenta), QStringLiteral("横幅"))});
    PromotionBannerView shown(*service, &host);
    shown.resize(600, PromotionBannerView::kHeight);
    awaitTask(service->refresh());
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.height(), 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return centreOf(shown) == QColor(Qt::magenta); }));
}

} // namespace
