#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

namespace kelvarn {

class Database;

// The generated prefixes of the open workspace (generated_prefixes), the count kept beside them
// in the settings, and the remembered last batch. Database errors reach the caller.
class PrefixStore {
public:
    static constexpr int kPageSize = 5000;

    explicit PrefixStore(std::shared_ptr<Database> database);

    QCoro::Task<void> clear();
    // Each prefix in normal form, empty ones skipped, repeats ignored; one transaction. Returns
    // how many rows were added.
    QCoro::Task<qint64> store(QStringList prefixes);
    // The row count, also written to the setting generated_prefixes_count.
    QCoro::Task<qint64> count();
    QCoro::Task<QStringList> read(qint64 limit, qint64 offset) const;
    // Every stored prefix in id order, read in pages.
    QCoro::Task<QStringList> readAll() const;
    // Every stored prefix, one per line, in pages; returns how many were written. Throws
    // ExportError when the file cannot be written, and leaves an earlier file whole then.
    QCoro::Task<qint64> writePrefixesFile(QString path) const;
    // After the query list was filled: the box texts and the stored prefixes become the history.
    QCoro::Task<void> rememberLastBatch(QString leftWords, QString rightWords);
    // The prefixes of the last batch, in the order they were remembered.
    QCoro::Task<QStringList> readHistoryPrefixes() const;

    // What the reads have proved of the stored ids: from first to last they run without a gap
    // when dense. Touched only by jobs on the database's thread.
    struct IdProof {
        qint64 first = 0;
        qint64 last = -1;
        bool dense = false;
    };

private:
    std::shared_ptr<Database> database_;
    std::shared_ptr<IdProof> proof_;
};

// The words of a word box: lines trimmed, empty ones and repeats dropped, in order.
QStringList boxWords(const QString& text);

} // namespace kelvarn
