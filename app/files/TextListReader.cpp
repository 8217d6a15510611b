/*
 * Splits a device's text into names for a NameCollector by decoding fixed one-megabyte chunks and
 * carrying the unfinished piece across chunk boundaries.
 */
#include "files/TextListReader.h"

#include "files/ImportError.h"
#include "files/NameCollector.h"

#include <QStringDecoder>

namespace kelvarn {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

bool isSeparator(QChar c) {
    return c == u'\n' || c == u'\r' || c == u',' || c == u';' || c == u'\t';
}

} // namespace

void readTextList(QIODevice& device, NameCollector& names) {
    QStringDecoder decoder(QStringConverter::Utf8); // replaces malformed bytes, skips a BOM
    QString piece;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized); // one buffer for every chunk
    // The decoder is stateful, so a multi-byte character split across two chunks is still decoded
    // as one character.
    for (qint64 read; (read = device.read(chunk.data(), kChunkBytes)) > 0;) {
        const QString text = decoder(QByteArrayView(chunk.constData(), read));
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isSeparator(text[i]))
                continue;
            piece += QStringView(text).mid(start, i - start);
            // Consecutive separators yield empty pieces, which NameCollector drops; that is how a
            // run of separators acts as a single break.
            names.add(piece);
            piece.clear();
            start = i + 1;
        }
        piece += QStringView(text).mid(start);
    }
    if (!device.atEnd())
        throw ImportError(device.errorString());
    names.add(piece);
}

} // namespace kelvarn
