#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Captured-shape registry and registrar replies kept beside the tests.
inline QByteArray replyBytes(const char* name) {
    QFile file(QStringLiteral(KELVARN_SOURCE_DIR "/tests/lookup/replies/") +
               QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing reply file %s", name);
    return file.readAll();
}

inline QString replyText(const char* name) {
    return QString::fromUtf8(replyBytes(name));
}
