/*
 * Resolves the data folder from a process-wide override, then an environment variable, then Qt's
 * standard location.
 */
#include "storage/AppDataDir.h"

#include <QDir>
#include <QStandardPaths>

namespace kelvarn {

namespace {
QString& overrideDir() {
    static QString dir;
    return dir;
}
} // namespace

void setAppDataDirOverride(const QString& dir) {
    overrideDir() = dir;
}

QString appDataDir() {
    QString dir = overrideDir();
    if (dir.isEmpty())
        dir = qEnvironmentVariable("KELVARN_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A relative path resolves against the current working directory.
    return QDir(dir).absolutePath();
}

} // namespace kelvarn
