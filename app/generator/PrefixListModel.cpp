/*
 * Presents the stored prefixes as a list model that loads rows lazily in pages. data serves cached
 * pages and starts an async read on a miss, and the result arrives through takePage. reset bumps a
 * generation number so that earlier reads are discarded, and an LRU cap bounds the cache.
 */
#include "generator/PrefixListModel.h"

#include "generator/PrefixStore.h"

#include <algorithm>
#include <limits>

namespace kelvarn {

PrefixListModel::PrefixListModel(std::shared_ptr<PrefixStore> store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(std::move(store)) {}

int PrefixListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant PrefixListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != Qt::DisplayRole)
        return {};
    const qint64 page = index.row() / kPageRows;
    const auto found = pages_.constFind(page);
    if (found == pages_.cend()) {
        requestPage(page);
        // A missing page shows as an empty string until its load emits dataChanged.
        return QString();
    }
    // Each read stamps the page with a rising clock, which eviction uses to find the least recent
    // page.
    pageUse_[page] = ++useClock_;
    const qsizetype offset = index.row() % kPageRows;
    return offset < found->size() ? found->at(offset) : QString();
}

void PrefixListModel::reset(qint64 count) {
    beginResetModel();
    ++generation_;
    pages_.clear();
    requested_.clear();
    pageUse_.clear();
    // The count is clamped because rowCount is an int, so a negative count shows no rows.
    count_ = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
    endResetModel();
}

bool PrefixListModel::isRowLoaded(int row) const {
    return pages_.contains(row / kPageRows);
}

void PrefixListModel::requestPage(qint64 page) const {
    if (requested_.contains(page))
        return;
    requested_.insert(page);
    auto* self = const_cast<PrefixListModel*>(this); // reading ahead does not change what is shown
    // The coroutine runs unawaited. The QPointer lets it drop its rows if the model is gone, and
    // the shared store stays alive until the read ends.
    loadPage(self, store_, page, generation_);
}

QCoro::Task<void> PrefixListModel::loadPage(QPointer<PrefixListModel> self,
                                            std::shared_ptr<PrefixStore> store, qint64 page,
                                            quint64 generation) {
    try {
        QStringList rows = co_await store->read(kPageRows, page * kPageRows);
        if (self)
            self->takePage(page, generation, std::move(rows));
    } catch (const std::exception& error) {
        // A failed page stays in requested_, so it is not asked for again until the next reset.
        if (self && self->generation_ == generation)
            Q_EMIT self->pageFailed(QString::fromUtf8(error.what()));
    }
}

void PrefixListModel::takePage(qint64 page, quint64 generation, QStringList rows) {
    if (generation != generation_)
        return;
    pages_.insert(page, std::move(rows));
    pageUse_[page] = ++useClock_;
    dropLeastRecentPages();
    const int first = int(page * kPageRows);
    // The range is clipped to count_, so a final partial page signals only its real rows; with
    // count_ at zero, last falls below first and nothing is signalled.
    const int last = qMin(count_, first + kPageRows) - 1;
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last), {Qt::DisplayRole});
    Q_EMIT pageLoaded(page);
}

void PrefixListModel::dropLeastRecentPages() {
    while (pages_.size() > kMaxCachedPages) {
        const auto oldest = std::min_element(pageUse_.cbegin(), pageUse_.cend());
        const qint64 page = oldest.key();
        pageUse_.erase(oldest);
        pages_.remove(page);
        // Forgetting the request lets a later data call load the evicted page again.
        requested_.remove(page);
    }
}

} // namespace kelvarn
