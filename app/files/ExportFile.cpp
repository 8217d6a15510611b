/*
 * Writes export files through QSaveFile, so a new file replaces an old one only after a successful
 * commit. writeExportFile runs that write on a QtConcurrent worker thread and turns any returned
 * error text into an ExportError.
 */
#include "files/ExportFile.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvarn {

QString writeReplacingFile(const QString& path, const std::function<void(QIODevice&)>& fill) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder ") + QDir::toNativeSeparators(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    fill(file);
    // A write that failed on the way makes the commit fail and discards the new file.
    if (!file.commit())
        return file.errorString();
    return {};
}

ExportError::ExportError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QCoro::Task<void> writeExportFile(QString path, QByteArray bytes) {
    // Path and bytes are moved into the lambda, so the worker owns them while the coroutine waits
    // on the future.
    auto write = [path = std::move(path), bytes = std::move(bytes)] {
        return writeReplacingFile(path, [&bytes](QIODevice& file) { file.write(bytes); });
    };
    QFuture<QString> writing = QtConcurrent::run(std::move(write));
    const QString error = co_await writing;
    if (!error.isEmpty())
        throw ExportError(error);
}

} // namespace kelvarn
