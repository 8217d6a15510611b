/*
 * Wraps one prepared SQLite statement that belongs to a SqlConnection. The constructor compiles
 * the SQL, the bind calls fill the parameters and return the statement so calls can be chained,
 * step and exec run it, and the column readers read the current row. Every failing SQLite code
 * goes to the connection's raise, which throws DatabaseError with the connection's latest error
 * message. A statement must be finalised before its connection closes, which is why
 * SqlConnection's destructor clears its statement cache first.
 */
#include "storage/Database.h"

#include <sqlite3.h>

namespace kelvarn {

SqlStatement::SqlStatement(SqlConnection& connection, const QString& sql)
    : connection_(&connection) {
    const QByteArray utf8 = sql.toUtf8();
    // The byte length is passed explicitly. Only the first SQL statement in the text is compiled,
    // because the tail pointer is not requested.
    const int code = sqlite3_prepare_v2(connection.handle(), utf8.constData(),
                                        static_cast<int>(utf8.size()), &statement_, nullptr);
    if (code != SQLITE_OK)
        connection.raise(code);
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement_);
}

// The source is left holding a null statement, so its destructor's sqlite3_finalize does nothing.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : connection_(other.connection_)
    , statement_(std::exchange(other.statement_, nullptr)) {}

// The self-move check keeps the statement from being finalised just before it would be kept.
SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        connection_ = other.connection_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

// Every bind funnels its result code through here. Returning *this allows chains such as bind(1,
// a).bind(2, b).
SqlStatement& SqlStatement::checked(int bindCode) {
    if (bindCode != SQLITE_OK)
        connection_->raise(bindCode);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this method
    // returns.
    const int code = sqlite3_bind_text(statement_, index, utf8.constData(),
                                       static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return checked(code);
}

SqlStatement& SqlStatement::bindUtf8(int index, QByteArrayView utf8) {
    // SQLITE_STATIC makes SQLite read the caller's bytes in place. They must stay alive and
    // unchanged until the statement runs with them, as the buffer in SqlBulkInsert does.
    const int code = sqlite3_bind_text(statement_, index, utf8.data(),
                                       static_cast<int>(utf8.size()), SQLITE_STATIC);
    return checked(code);
}

SqlStatement& SqlStatement::bind(int index, qint64 value) {
    return checked(sqlite3_bind_int64(statement_, index, value));
}

SqlStatement& SqlStatement::bind(int index, double value) {
    return checked(sqlite3_bind_double(statement_, index, value));
}

SqlStatement& SqlStatement::bindNull(int index) {
    return checked(sqlite3_bind_null(statement_, index));
}

// A null variant binds NULL. Every integral kind, Bool included, binds as int64, so true binds 1.
// Double and Float bind as reals. Any other type binds its toString() text.
SqlStatement& SqlStatement::bind(int index, const QVariant& value) {
    if (value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    default:
        return bind(index, value.toString());
    }
}

// Returns true for each result row and false once the statement is done. Any other code resets the
// statement and throws.
bool SqlStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3_reset(statement_); // leaves the statement usable after the error
    connection_->raise(code);
}

void SqlStatement::exec() {
    while (step()) {
    }
    // sqlite3_reset keeps the current bindings. A rerun therefore reuses the same values unless
    // new ones are bound.
    sqlite3_reset(statement_); // ready to run again with new binds
}

// Unlike exec, this also sets every parameter back to NULL. SqlConnection::cached calls it, so a
// reused statement starts with no values.
void SqlStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

QString SqlStatement::text(int column) const {
    // The byte count is read after sqlite3_column_text, so it is the length of the UTF-8 form. A
    // NULL column gives an empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

QByteArrayView SqlStatement::utf8(int column) const {
    // The view points into SQLite's own memory. It is valid only until the next step, reset or
    // finalise.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QByteArrayView(data, sqlite3_column_bytes(statement_, column));
}

qint64 SqlStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqlStatement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QVariant SqlStatement::value(int column) const {
    // Any BLOB column falls through to the default branch and comes back as text.
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return integer(column);
    case SQLITE_FLOAT:
        return real(column);
    case SQLITE_NULL:
        return {};
    default:
        return text(column);
    }
}

int SqlStatement::columnCount() const {
    return sqlite3_column_count(statement_);
}

} // namespace kelvarn
