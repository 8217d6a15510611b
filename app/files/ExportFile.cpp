#include "files/ExportFile.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvarn {

namespace {

// The error text, or nothing when the file was written.
QString writeReplacing(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder ") + QDir::toNativeSeparators(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

ExportError::ExportError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

QCoro::Task<void> writeExportFile(QString path, QByteArray bytes) {
    QFuture<QString> writing = QtConcurrent::run(writeReplacing, path, std::move(bytes));
    const QString error = co_await writing;
    if (!error.isEmpty())
        throw ExportError(error);
}

} // namespace kelvarn
