#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file kept beside the lookup tests, in one of its folders.
inline QByteArray lookupFileBytes(const char* folder, const char* name) {
    QFile file(QStringLiteral(KELVARN_SOURCE_DIR "/tests/lookup/") + QString::fromUtf8(folder) +
               u'/' + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file %s/%s", folder, name);
    return file.readAll();
}

// Captured-shape registry and registrar replies.
inline QByteArray replyBytes(const char* name) {
    return lookupFileBytes("replies", name);
}

inline QString replyText(const char* name) {
    return QString::fromUtf8(replyBytes(name));
}

// Inputs that fuzzing found to make a reader slow.
inline QString adversarialText(const char* name) {
    return QString::fromUtf8(lookupFileBytes("adversarial", name));
}
