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
// asked for before a reset are dropped when they arrive.
class PrefixListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;

    explicit PrefixListModel(std::shared_ptr<PrefixStore> store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows count rows and forgets every row read so far.
    void reset(qint64 count);
    bool isRowLoaded(int row) const;

Q_SIGNALS:
    void pageLoaded(qint64 page);
    void pageFailed(const QString& error);

private:
    static QCoro::Task<void> loadPage(QPointer<PrefixListModel> self,
                                      std::shared_ptr<PrefixStore> store, qint64 page,
                                      quint64 generation);
    void requestPage(qint64 page) const;
    void takePage(qint64 page, quint64 generation, QStringList rows);

    std::shared_ptr<PrefixStore> store_;
    int count_ = 0;
    quint64 generation_ = 0;
    QHash<qint64, QStringList> pages_;
    mutable QSet<qint64> requested_;
};

} // namespace kelvarn
