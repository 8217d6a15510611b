#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarn {

// The rows of a tab-separated table bundled as a resource, each split into its columns; blank
// lines and lines starting with "#" are skipped. A missing table is a broken build: fatal.
QList<QStringList> readBundledTable(const QString& resource);

} // namespace kelvarn
