/*
 * Picks a reader from the ending of the lowercased file name and runs it on a QtConcurrent worker.
 * readNames throws ImportError. readOnWorker turns that error, or an allocation failure, into
 * error text inside a variant, so the future always carries a value. readNameList awaits the
 * future and rethrows that text as ImportError on the caller's side.
 */
#include "files/NameList.h"

#include "files/ImportError.h"
#include "files/NameCollector.h"
#include "files/TextListReader.h"
#include "files/XlsxReader.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

namespace kelvarn {

namespace {

void openForReading(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("无法读取文件 ") + file.fileName() + QStringLiteral(": ") +
                          file.errorString());
}

QStringList readNames(const QString& path, bool domainMode) {
    const QString name = path.section(u'/', -1).section(u'\\', -1).toLower();
    NameCollector names(domainMode);
    if (name.endsWith(u".txt") || name.endsWith(u".csv")) {
        QFile file(path);
        openForReading(file);
        readTextList(file, names);
        return names.take();
    }
    // A .xls file is refused here, and every other ending not caught above goes to the workbook
    // reader below.
    if (name.endsWith(u".xls"))
        throw ImportError(
            QStringLiteral("暂不支持旧版 .xls 文件，请另存为 .xlsx、.csv 或 .txt 后再导入"));
    QFile file(path);
    openForReading(file);
    for (const QString& cell : readXlsxCells(file.readAll()))
        names.add(cell);
    return names.take();
}

// The names, or the error text: exceptions do not cross the worker's future.
std::variant<QStringList, QString> readOnWorker(const QString& path, bool domainMode) {
    try {
        return readNames(path, domainMode);
    } catch (const ImportError& error) {
        return error.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("文件过大，内存不足");
    }
}

} // namespace

QCoro::Task<QStringList> readNameList(QString path, bool domainMode) {
    QFuture<std::variant<QStringList, QString>> reading =
        QtConcurrent::run(readOnWorker, path, domainMode);
    std::variant<QStringList, QString> result = co_await reading;
    if (const QString* error = std::get_if<QString>(&result))
        throw ImportError(*error);
    co_return std::get<QStringList>(std::move(result));
}

} // namespace kelvarn
