/*
 * Stores groups and dictionaries in one dictionaries table: a group is a row whose pid is 0, and a
 * dictionary is a row whose pid is its group's id. Each method passes a lambda to the Database's
 * run or transaction and returns that task, so the SQL executes there and errors reach the caller.
 * Every read goes through selectRows, ordered by sort and then id; the listing methods put an
 * empty string in the content column. Every write stamps update_time with the clock value read
 * when the method is called, and content_num is recomputed with dictionaryWords whenever content
 * is written.
 */
#include "generator/DictionaryStore.h"

#include "storage/Database.h"
#include "storage/TextLines.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kelvarn {

namespace {

// Selects a literal empty string in the content position, so readRows reads the same column
// indexes for both column lists while no stored words are loaded.
const QString kColumnsWithoutContent = QStringLiteral(
    "id, pid, name, '' AS content, content_num, sort, create_time, update_time, is_system");
const QString kAllColumns = QStringLiteral(
    "id, pid, name, content, content_num, sort, create_time, update_time, is_system");

// Reads columns by position in the order of kAllColumns and kColumnsWithoutContent; index 8 is
// is_system, which is true only when it holds exactly 1.
QList<DictionaryRow> readRows(SqlStatement& statement) {
    QList<DictionaryRow> rows;
    while (statement.step()) {
        rows.append({statement.integer(0), statement.integer(1), statement.text(2),
                     statement.text(3), statement.integer(4), statement.integer(5),
                     statement.integer(6), statement.integer(7), statement.integer(8) == 1});
    }
    return rows;
}

// Columns and condition are pasted into the SQL text and only one key is bound, to placeholder 1,
// so condition must hold exactly one '?'. The id tie-break keeps the order stable when sorts are
// equal.
QList<DictionaryRow> selectRows(SqlConnection& connection, const QString& columns,
                                const QString& condition, qint64 key) {
    SqlStatement statement = connection.prepare(
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM dictionaries WHERE ") +
        condition + QStringLiteral(" ORDER BY sort ASC, id ASC"));
    statement.bind(1, key);
    return readRows(statement);
}

// Takes the connection's cached statement, so the loop in moveRow does not prepare a new UPDATE
// for each row; all three parameters are bound again on every call.
void setSort(SqlConnection& connection, qint64 id, qint64 sort, qint64 now) {
    SqlStatement& update = connection.cached(
        QStringLiteral("UPDATE dictionaries SET update_time=?, sort=? WHERE id=?"));
    update.bind(1, now).bind(2, sort).bind(3, id);
    update.exec();
}

} // namespace

// Any run of carriage returns, line feeds and commas counts as one separator, so "a,,b\r\nc" is
// cut at a, b and c. The stored content_num is the size of this list.
QStringList dictionaryWords(const QString& content) {
    static const QRegularExpression separators(QStringLiteral("[\\r\\n,]+"));
    return trimmedPieces(content, separators);
}

// An empty Clock falls back to the wall clock, in seconds since the epoch.
DictionaryStore::DictionaryStore(std::shared_ptr<Database> database, Clock clock)
    : database_(std::move(database))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); })) {}

QCoro::Task<QList<DictionaryRow>> DictionaryStore::listDictionaryGroups() const {
    return database_->run([](SqlConnection& connection) {
        return selectRows(connection, kColumnsWithoutContent, QStringLiteral("pid = ?"), 0);
    });
}

QCoro::Task<QList<DictionaryRow>> DictionaryStore::listGroupDictionaries(qint64 groupId) const {
    return database_->run([groupId](SqlConnection& connection) {
        return selectRows(connection, kColumnsWithoutContent, QStringLiteral("pid = ?"), groupId);
    });
}

QCoro::Task<std::optional<DictionaryRow>> DictionaryStore::getDictionary(qint64 id) const {
    return database_->run([id](SqlConnection& connection) -> std::optional<DictionaryRow> {
        const QList<DictionaryRow> rows =
            selectRows(connection, kAllColumns, QStringLiteral("id = ?"), id);
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    });
}

// Runs one query for the groups and then one per group with full content, all inside a single run
// call, so n groups cost n+1 SELECTs.
QCoro::Task<QList<DictionaryGroup>> DictionaryStore::dictionaryTree() const {
    return database_->run([](SqlConnection& connection) {
        QList<DictionaryGroup> tree;
        for (const DictionaryRow& group :
             selectRows(connection, kColumnsWithoutContent, QStringLiteral("pid = ?"), 0))
            tree.append({group.id, group.name,
                         selectRows(connection, kAllColumns, QStringLiteral("pid = ?"), group.id)});
        return tree;
    });
}

// New rows get sort 0, so they sort before siblings with higher sort values and among the sort-0
// ones by id. Example: siblings with ids 5, 6 and 7 and sorts 0, 1 and 2, plus a new row with id
// 9, are listed as 5, 9, 6, 7 until moveRow renumbers them.
QCoro::Task<qint64> DictionaryStore::addDictionaryRow(QString name, qint64 pid, QString content) {
    return database_->run([name = std::move(name), pid, content = std::move(content),
                           now = clock_()](SqlConnection& connection) {
        SqlStatement insert =
            connection.prepare(QStringLiteral("INSERT INTO dictionaries (pid, name, content, "
                                              "content_num, sort, create_time, update_time) "
                                              "VALUES (?, ?, ?, ?, 0, ?, ?)"));
        insert.bind(1, pid)
            .bind(2, name)
            .bind(3, content)
            .bind(4, qint64(dictionaryWords(content).size()));
        insert.bind(5, now).bind(6, now);
        insert.exec();
        // The id comes from the last inserted row on the same connection, read right after the
        // insert.
        return connection.lastInsertRowId();
    });
}

// Builds the SET list from only the fields that are present, with update_time always first. Values
// are collected in the same order, so placeholder i matches assignment i, and id binds last.
// Example: a change with name and sort gives "update_time=?,name=?,sort=? WHERE id=?", bound to
// now, name, sort and id. An empty change only touches update_time.
QCoro::Task<void> DictionaryStore::updateDictionaryRow(qint64 id, DictionaryChange change) {
    return database_->run(
        [id, change = std::move(change), now = clock_()](SqlConnection& connection) {
            QStringList assignments{QStringLiteral("update_time=?")};
            QVariantList values{now};
            if (change.pid) {
                assignments.append(QStringLiteral("pid=?"));
                values.append(*change.pid);
            }
            if (change.name) {
                assignments.append(QStringLiteral("name=?"));
                values.append(*change.name);
            }
            if (change.content) {
                // Content and its word count are written in the same statement, so content_num
                // always matches the stored words.
                assignments << QStringLiteral("content=?") << QStringLiteral("content_num=?");
                values << *change.content << qint64(dictionaryWords(*change.content).size());
            }
            if (change.sort) {
                assignments.append(QStringLiteral("sort=?"));
                values.append(*change.sort);
            }
            SqlStatement update =
                connection.prepare(QStringLiteral("UPDATE dictionaries SET ") +
                                   assignments.join(u',') + QStringLiteral(" WHERE id=?"));
            int index = 1;
            for (const QVariant& value : values)
                update.bind(index++, value);
            update.bind(index, id);
            update.exec();
        });
}

// Runs in a transaction, so the row and its children are removed together or not at all. The
// second pass deletes rows whose pid equals id; for a dictionary it matches nothing unless some
// row names it as pid. Only one level below the row is removed.
QCoro::Task<void> DictionaryStore::deleteDictionaryRow(qint64 id) {
    return database_->transaction([id](SqlConnection& connection) {
        for (const QString& condition : {QStringLiteral("id=?"), QStringLiteral("pid=?")}) {
            SqlStatement remove =
                connection.prepare(QStringLiteral("DELETE FROM dictionaries WHERE ") + condition);
            remove.bind(1, id);
            remove.exec();
        }
    });
}

// An out-of-range from or to leaves the order as given but still renumbers it. Example: ids [4, 7,
// 9] with from 2 and to 0 become [9, 4, 7] and are stored with sort 0, 1 and 2, all with one
// update_time.
QCoro::Task<void> DictionaryStore::moveRow(QList<qint64> orderedIds, int from, int to) {
    if (from >= 0 && from < orderedIds.size() && to >= 0 && to < orderedIds.size())
        orderedIds.move(from, to);
    return database_->transaction(
        [ids = std::move(orderedIds), now = clock_()](SqlConnection& connection) {
            for (qsizetype i = 0; i < ids.size(); ++i)
                setSort(connection, ids.at(i), i, now);
        });
}

} // namespace kelvarn
