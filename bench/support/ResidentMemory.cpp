#include "support/ResidentMemory.h"

#include <QFile>
#include <QString>

namespace kelvarn::bench {

double memoryMiB(const char* field, qint64 pid) {
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status")
                          : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report no size, so read them whole rather than up to "the end".
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

} // namespace kelvarn::bench
