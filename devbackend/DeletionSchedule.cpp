/*
 * Maps a name to a deletion time by hashing it, so a name gets the same answer all through a given
 * UTC day.
 */
#include "DeletionSchedule.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace kelvarn::devbackend {

std::optional<qint64> deletionTimeFor(const QString& name, const QDateTime& now) {
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    const quint32 hash = qFromBigEndian<quint32>(digest.constData());
    switch (hash % 10) {
    case 0:
        return std::nullopt;
    case 1:
        return 0;
    default: {
        const QDateTime midnight(now.toUTC().date(), QTime(0, 0), Qt::UTC);
        // For hash 1234567 (remainder 7): days = 1 + 123456 % 30 = 7, and hour = 4115 % 24 = 11.
        const qint64 days = 1 + (hash / 10) % 30;
        const qint64 hour = (hash / 300) % 24;
        return midnight.toSecsSinceEpoch() + days * 86400 + hour * 3600;
    }
    }
}

} // namespace kelvarn::devbackend
