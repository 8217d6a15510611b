/*
 * Loads the packaged word list from a Qt resource, deciphers it with StoredTextCipher and splits
 * it into one trimmed word per line.
 */
#include "settings/BuiltinWordList.h"

#include "settings/StoredTextCipher.h"

#include <QDebug>
#include <QFile>

namespace kelvarn {

QStringList readBuiltinWordList() {
    QFile asset(QStringLiteral(":/assets/sw.dat"));
    if (!asset.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "加载 sw.dat 失败:" << asset.errorString();
        return {};
    }
    const auto plain = StoredTextCipher::decipher(asset.readAll());
    if (!plain) {
        qWarning().noquote() << "加载 sw.dat 失败: the asset does not decipher";
        return {};
    }
    QStringList words;
    // Splitting on LF and then trimming also drops the CR of CRLF line ends, and blank lines are
    // skipped.
    for (const QString& line : QString::fromUtf8(*plain).split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

} // namespace kelvarn
