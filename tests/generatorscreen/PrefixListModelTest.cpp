/*
 * Fills a prefix store with kMaxCachedPages + 10 pages of rows and reads one row per page through
 * the list model. Each read loads asynchronously, must hold the stored text, and must never leave
 * more than kMaxCachedPages pages cached. A page dropped on the way is read again when its row is
 * shown.
 */
#include "ScreenFixture.h"

#include "generator/PrefixListModel.h"
#include "generator/PrefixStore.h"

#include <QAbstractItemModelTester>

using namespace kelvarn;

namespace {

using PrefixListModelTest = ScreenFixture;

} // namespace

TEST_F(PrefixListModelTest, ScrollingEndToEndKeepsABoundedNumberOfPagesAndReadsDroppedOnesAgain) {
    auto store = std::make_shared<PrefixStore>(workspace.database());
    // Ten pages beyond the cache limit force evictions; rows are named p0, p1, and so on, so each
    // row's expected text follows from its index.
    const int pages = PrefixListModel::kMaxCachedPages + 10;
    QStringList prefixes;
    for (int i = 0; i < pages * PrefixListModel::kPageRows; ++i)
        prefixes.append(u"p"_qs + QString::number(i));
    awaitTask(store->store(prefixes));

    PrefixListModel model(store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.reset(prefixes.size());
    const auto show = [&](int row) {
        static_cast<void>(model.index(row).data());
        // Touching data() asks the model to load the row's page; the wait is true once that row is
        // loaded, false after five seconds.
        return QTest::qWaitFor([&] { return model.isRowLoaded(row); }, 5000);
    };
    for (int page = 0; page < pages; ++page) {
        // Row 7 of every page: page 2 gives row 2 * kPageRows + 7, so each step lands on a page
        // not yet read.
        const int row = page * PrefixListModel::kPageRows + 7;
        ASSERT_TRUE(show(row)) << page;
        EXPECT_EQ(model.index(row).data().toString(), prefixes.at(row));
        EXPECT_LE(model.cachedPageCount(), PrefixListModel::kMaxCachedPages);
    }
    // The early pages went first (the first one stays, as the model tester keeps reading row
    // 0), and come back when shown again.
    const int early = PrefixListModel::kPageRows + 3;
    EXPECT_FALSE(model.isRowLoaded(early));
    EXPECT_TRUE(model.isRowLoaded((pages - 1) * PrefixListModel::kPageRows));
    ASSERT_TRUE(show(early));
    EXPECT_EQ(model.index(early).data().toString(), prefixes.at(early));
}
