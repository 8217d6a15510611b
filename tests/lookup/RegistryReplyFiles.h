/*
 * Loads real registry replies from the source tree by file name. KELVARN_SOURCE_DIR must come from
 * the build, and a missing file ends the whole run through qFatal.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Real registry replies kept beside the tests (tests/lookup/registries, sources in SOURCES.md).
inline QString registryReplyPath(const QString& name) {
    // With an empty name, this yields the folder itself, which is then listed.
    return QStringLiteral(KELVARN_SOURCE_DIR "/tests/lookup/registries/") + name;
}

inline QByteArray registryBytes(const QString& name) {
    QFile file(registryReplyPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing registry reply %s", qPrintable(name));
    return file.readAll();
}

inline QByteArray registryBytes(const char* name) {
    return registryBytes(QString::fromUtf8(name));
}
