#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

class QIODevice;

#include <functional>
#include <stdexcept>

namespace kelvarn {

// Why an export could not be written; the screens show "导出失败: " followed by message().
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Writes the file at path through fill, which is handed the open file, on the calling thread:
// missing folders are created, and the file replaces an earlier one only once fill has returned
// and every byte is on disk, so a failure leaves the earlier file whole. Returns the error text,
// empty when the file was written; an exception from fill passes on and writes nothing.
QString writeReplacingFile(const QString& path, const std::function<void(QIODevice&)>& fill);

// Writes bytes to path on a worker thread, creating missing folders. The file is replaced only
// once the new one is complete, so a failed export leaves any earlier file as it was.
QCoro::Task<void> writeExportFile(QString path, QByteArray bytes);

// The byte-order mark that spreadsheet programs need to read a CSV file as UTF-8.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace kelvarn
