#pragma once

#include "generator/DictionaryRow.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace kelvarn {

class Database;

// The changes a save may make; columns left empty keep their values.
struct DictionaryChange {
    std::optional<qint64> pid = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<QString> content = std::nullopt;
    std::optional<qint64> sort = std::nullopt;
};

// Groups and dictionaries of the open workspace. Database errors reach the caller. The clock
// gives the times stored with a change (a seam for tests).
class DictionaryStore {
public:
    using Clock = std::function<qint64()>; // seconds since the epoch

    explicit DictionaryStore(std::shared_ptr<Database> database, Clock clock = {});

    QCoro::Task<QList<DictionaryRow>> listDictionaryGroups() const;
    // Without content.
    QCoro::Task<QList<DictionaryRow>> listGroupDictionaries(qint64 groupId) const;
    QCoro::Task<std::optional<DictionaryRow>> getDictionary(qint64 id) const;
    // Every group with its dictionaries and their words, in display order.
    QCoro::Task<QList<DictionaryGroup>> dictionaryTree() const;

    QCoro::Task<qint64> addDictionaryRow(QString name, qint64 pid, QString content = {});
    QCoro::Task<void> updateDictionaryRow(qint64 id, DictionaryChange change);
    // The row and, for a group, its dictionaries.
    QCoro::Task<void> deleteDictionaryRow(qint64 id);
    // Moves the row at from to to within a list (as shown) and numbers the list's sort 0, 1, ….
    QCoro::Task<void> moveRow(QList<qint64> orderedIds, int from, int to);

private:
    std::shared_ptr<Database> database_;
    Clock clock_;
};

} // namespace kelvarn
