#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

namespace kelvarn {

// Streams the body of a plain GET (no signing, no time-out) into a file, reporting the fraction
// received whenever the reply names its length. Throws std::runtime_error on a network error, an
// HTTP status outside 200-299 or a failed write; the file is closed in every case.
QCoro::Task<void> downloadToFile(QUrl url, QString filePath,
                                 std::function<void(double fraction)> onProgress);

} // namespace kelvarn
