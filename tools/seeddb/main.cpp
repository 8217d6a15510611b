// kelvarn-seeddb: builds the seed dictionary database (assets/default.db) from the word lists in
// words/. Each .txt file is one group, taken in file-name order: its first line "# name" names the
// group, a line "[name]" starts a dictionary, and the words follow, separated by blanks or lines.
// The output is the same for the same input, so rebuilding it changes nothing.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// Every row gets this value as both create_time and update_time, so no timestamp depends on when
// the tool runs.
constexpr qint64 seedTime = 1735689600; // fixed, so that every build writes identical bytes

// One "[name]" section of a word file; words keep their file order, and duplicates are kept.
struct Dictionary {
    QString name;
    QStringList words;
};

// One word file; its dictionaries are listed in the order their "[name]" lines appear.
struct Group {
    QString name;
    QList<Dictionary> dictionaries;
};

// For example, the lines "# Tech", "[short]", "ai cloud" and "data" give the group Tech with one
// dictionary, short, holding ai, cloud and data; a missing file, words before any header, or no
// name line all throw.
Group readGroup(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    Group group;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // trimmed() below also strips a trailing '\r', so lines ending in "\r\n" are read the same as
    // lines ending in "\n".
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first '#' line names the group; a later '#' line falls through to the branches
        // below and is taken as words of the current dictionary, or throws if no dictionary has
        // started.
        if (line.startsWith(u'#') && group.name.isEmpty())
            group.name = line.mid(1).trimmed();
        else if (line.startsWith(u'[') && line.endsWith(u']'))
            group.dictionaries.append({line.mid(1, line.size() - 2).trimmed(), {}});
        else if (!group.dictionaries.isEmpty())
            group.dictionaries.last().words << line.split(blanks, Qt::SkipEmptyParts);
        else
            throw std::runtime_error("words before the first [dictionary] in " +
                                     path.toStdString());
    }
    if (group.name.isEmpty())
        throw std::runtime_error("no '# group name' line in " + path.toStdString());
    return group;
}

// Deleter for both unique_ptr handles below: the connection is closed and the prepared statement
// finalized whenever an exception leaves writeDatabase.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// SQLITE_DONE is accepted because sqlite3_step returns it when an insert finishes; any other code,
// SQLITE_ROW included, throws with the connection's message.
void check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void writeDatabase(const QString& path, const QList<Group>& groups) {
    // Deleting the old file first means the CREATE TABLE below runs on an empty database.
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(QFile::encodeName(path).constData(), &raw);
    // The handle is owned before it is checked, because sqlite3_open can return a handle even when
    // it fails, and check needs that handle to read the message.
    std::unique_ptr<sqlite3, Closer> db(raw);
    check(db.get(), opened);
    // The trailing BEGIN opens one transaction, so every insert is committed together by the
    // COMMIT at the end.
    check(db.get(),
          sqlite3_exec(
              db.get(),
              "CREATE TABLE dictionary (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER "
              "NOT NULL DEFAULT 0, name TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', "
              "content_num INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL DEFAULT 0, "
              "create_time INTEGER NOT NULL DEFAULT 0, update_time INTEGER NOT NULL DEFAULT 0);"
              "BEGIN",
              nullptr, nullptr, nullptr));
    sqlite3_stmt* rawInsert = nullptr;
    check(db.get(),
          sqlite3_prepare_v2(db.get(),
                             "INSERT INTO dictionary (pid, name, content, content_num, sort, "
                             "create_time, update_time) VALUES (?, ?, ?, ?, ?, ?, ?)",
                             -1, &rawInsert, nullptr));
    std::unique_ptr<sqlite3_stmt, Closer> insert(rawInsert);
    // Binds all seven parameters anew on each call, then resets the statement for reuse; the
    // returned row id becomes the pid of a group's dictionaries.
    auto addRow = [&](qint64 pid, const QString& name, const QStringList& words, int sort) {
        const QByteArray nameUtf8 = name.toUtf8();
        // Words are stored one per line, and content_num is their count; group rows pass no words,
        // so their content is empty and their count 0.
        const QByteArray content = words.join(u'\n').toUtf8();
        sqlite3_bind_int64(insert.get(), 1, pid);
        sqlite3_bind_text(insert.get(), 2, nameUtf8.constData(), static_cast<int>(nameUtf8.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 3, content.constData(), static_cast<int>(content.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.get(), 4, words.size());
        sqlite3_bind_int64(insert.get(), 5, sort);
        sqlite3_bind_int64(insert.get(), 6, seedTime);
        sqlite3_bind_int64(insert.get(), 7, seedTime);
        check(db.get(), sqlite3_step(insert.get()));
        sqlite3_reset(insert.get());
        return sqlite3_last_insert_rowid(db.get());
    };
    // Groups get pid 0 and sort equal to their file's position. For two files, the first group is
    // id 1 with its dictionaries at ids 2, 3 and so on, each with pid 1 and sort 0, 1 and so on.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const qint64 groupId = addRow(0, groups[g].name, {}, static_cast<int>(g));
        const auto& dictionaries = groups[g].dictionaries;
        for (qsizetype d = 0; d < dictionaries.size(); ++d)
            addRow(groupId, dictionaries[d].name, dictionaries[d].words, static_cast<int>(d));
    }
    // The statement is finalized before COMMIT and VACUUM, so no prepared statement is left open
    // on the connection while the file is compacted.
    insert.reset();
    check(db.get(), sqlite3_exec(db.get(), "COMMIT; VACUUM", nullptr, nullptr, nullptr));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvarn-seeddb WORDS_DIR OUTPUT_DB\n");
        return 2;
    }
    try {
        const QDir wordsDir(QString::fromLocal8Bit(argv[1]));
        QList<Group> groups;
        // QDir::Name sorts the files by name, which fixes the group order and with it every id and
        // sort value.
        for (const QString& name :
             wordsDir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            groups.append(readGroup(wordsDir.filePath(name)));
        if (groups.isEmpty())
            throw std::runtime_error("no word lists found");
        writeDatabase(QString::fromLocal8Bit(argv[2]), groups);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarn-seeddb: %s\n", error.what());
        return 1;
    }
    return 0;
}
