#pragma once

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>

namespace kelvarn {

class PrefixStore;

// The stored prefixes as a list of known length whose rows are read on demand, 200 at a time,
// and kept by page. A row not read yet shows as empty text until its page arrives; pages
// asked for before a reset are dropped when they arrive. Only a bounded number of pages stays:
// the least recently shown ones are dropped and read again when they come back into view, so a
// list of millions scrolled end to end holds no more than a screenful of pages.
class PrefixListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;
    static constexpr int kMaxCachedPages = 50;

    explicit PrefixListModel(std::shared_ptr<PrefixStore> store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows count rows and forgets every row read so far.
    void reset(qint64 count);
    bool isRowLoaded(int row) const;
    int cachedPageCount() const { return int(pages_.size()); }

Q_SIGNALS:
    void pageLoaded(qint64 page);
    void pageFailed(const QString& error);

private:
    static QCoro::Task<void> loadPage(QPointer<PrefixListModel> self,
                                      std::shared_ptr<PrefixStore> store, qint64 page,
                                      quint64 generation);
    void requestPage(qint64 page) const;
    void takePage(qint64 page, quint64 generation, QStringList rows);
    void dropLeastRecentPages();

    std::shared_ptr<PrefixStore> store_;
    int count_ = 0;
    quint64 generation_ = 0;
    QHash<qint64, QStringList> pages_;
    mutable QSet<qint64> requested_;
    // When each kept page was last shown or read, by a clock that counts those moments.
    mutable QHash<qint64, quint64> pageUse_;
    mutable quint64 useClock_ = 0;
};

} // namespace kelvarn
