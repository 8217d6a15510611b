#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <initializer_list>
#include <vector>

namespace kelvarn {

class SqlConnection;
class SqlStatement;

// Adds many rows through multi-row INSERT statements. SQLite's fixed cost of each statement run
// (a cursor on the table and on every index, the AUTOINCREMENT counter) is then paid once per
// chunk of rows instead of once per row, which nearly doubles bulk throughput. Use it inside a
// transaction; finish() writes the rows still waiting.
class SqlBulkInsert {
public:
    // head is the statement up to VALUES, e.g. "INSERT OR IGNORE INTO t (a, b)"; row is one row's
    // value list with a '?' for each value add() takes, e.g. "(?, ?, 'new')".
    SqlBulkInsert(SqlConnection& connection, QString head, QString row);

    // Queues one row of text values, which fill the row's '?' in order. Throws DatabaseError when
    // a chunk it completes fails.
    void add(std::initializer_list<QStringView> values);
    void finish();

private:
    QString sqlFor(int rows) const;
    void write(SqlStatement& statement);

    SqlConnection& connection_;
    const QString head_;
    const QString row_;
    const int valuesPerRow_;
    const int rowsPerChunk_;
    // The waiting values as UTF-8, back to back in one buffer that keeps its capacity, so adding
    // a row allocates nothing and SQLite binds the bytes where they are.
    QStringEncoder utf8_{QStringEncoder::Utf8};
    QByteArray text_;
    std::vector<qsizetype> ends_; // where each waiting value ends in text_
    SqlStatement* fullChunk_ = nullptr;
};

} // namespace kelvarn
