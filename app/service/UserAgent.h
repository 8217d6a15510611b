#pragma once

#include <QMap>
#include <QString>

namespace kelvarn {

// The User-Agent text sent with every backend request, built once per process:
// runtime/version (I/O library) windows/os-version tarvelin/app-version.
QString userAgentText();

// The headers every backend request carries: just the user agent.
QMap<QString, QString> userAgentHeader();

} // namespace kelvarn
