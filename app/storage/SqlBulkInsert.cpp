#include "storage/SqlBulkInsert.h"

#include "storage/Database.h"

#include <algorithm>

namespace kelvarn {

namespace {

// Past about 50 rows a longer statement gains nothing; the bound on values keeps wide rows far
// below SQLite's limit on parameters.
constexpr int kMaxRowsPerChunk = 50;
constexpr int kMaxValuesPerChunk = 500;

} // namespace

SqlBulkInsert::SqlBulkInsert(SqlConnection& connection, QString head, QString row)
    : connection_(connection)
    , head_(std::move(head))
    , row_(std::move(row))
    , valuesPerRow_(static_cast<int>(row_.count(QLatin1Char('?'))))
    , rowsPerChunk_(
          std::clamp(kMaxValuesPerChunk / std::max(valuesPerRow_, 1), 1, kMaxRowsPerChunk)) {
    Q_ASSERT(valuesPerRow_ > 0);
    ends_.reserve(static_cast<std::size_t>(rowsPerChunk_) * valuesPerRow_);
}

void SqlBulkInsert::add(std::initializer_list<QStringView> values) {
    Q_ASSERT(static_cast<int>(values.size()) == valuesPerRow_);
    for (QStringView value : values) {
        const qsizetype start = text_.size();
        text_.resize(start + utf8_.requiredSpace(value.size()));
        const char* end = utf8_.appendToBuffer(text_.data() + start, value);
        text_.resize(end - text_.constData());
        ends_.push_back(text_.size());
    }
    if (ends_.size() < static_cast<std::size_t>(rowsPerChunk_) * valuesPerRow_)
        return;
    if (!fullChunk_) // compiled once, kept by the connection for the next bulk insert too
        fullChunk_ = &connection_.cached(sqlFor(rowsPerChunk_));
    write(*fullChunk_);
}

void SqlBulkInsert::finish() {
    if (ends_.empty())
        return;
    SqlStatement lastChunk =
        connection_.prepare(sqlFor(static_cast<int>(ends_.size()) / valuesPerRow_));
    write(lastChunk);
}

QString SqlBulkInsert::sqlFor(int rows) const {
    QString sql = head_ + QStringLiteral(" VALUES ") + row_;
    for (int i = 1; i < rows; ++i)
        sql += QLatin1Char(',') + row_;
    return sql;
}

void SqlBulkInsert::write(SqlStatement& statement) {
    qsizetype start = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        statement.bindUtf8(static_cast<int>(i) + 1,
                           QByteArrayView(text_.constData() + start, ends_[i] - start));
        start = ends_[i];
    }
    statement.exec();
    statement.reset(); // drops the binds into text_ before the buffer is reused
    text_.resize(0);
    ends_.clear();
}

} // namespace kelvarn
