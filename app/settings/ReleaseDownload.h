#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

namespace kelvarn {

// Streams the body of a plain GET (no signing) into a file, reporting the fraction received
// whenever the reply names its length. There is no overall deadline, since a slow line may take
// long, but a transfer that stalls for a minute or grows beyond 512 MiB fails. Throws
// std::runtime_error on a network error, an HTTP status outside 200-299 or a failed write; the
// file is closed in every case.
QCoro::Task<void> downloadToFile(QUrl url, QString filePath,
                                 std::function<void(double fraction)> onProgress);

// The body of a small file (such as a detached signature) of at most maxBytes; failures as above.
QCoro::Task<QByteArray> downloadSmallFile(QUrl url, qint64 maxBytes);

} // namespace kelvarn
