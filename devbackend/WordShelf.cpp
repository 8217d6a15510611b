/*
 * Serves a versioned word list kept in the state folder. The constructor loads it once, and
 * dictionaryFor always returns the version, adding the full list only when the client's version
 * differs from it.
 */
#include "WordShelf.h"

#include "JsonFile.h"

#include <QDir>
#include <QJsonArray>

namespace kelvarn::devbackend {

WordShelf::WordShelf(const QString& stateDir) {
    const QJsonArray words{
        QStringLiteral("赌博"),   QStringLiteral("博彩"),    QStringLiteral("毒品"),
        QStringLiteral("冰毒"),   QStringLiteral("枪支"),    QStringLiteral("代开发票"),
        QStringLiteral("洗钱"),   QStringLiteral("诈骗"),    QStringLiteral("casino"),
        QStringLiteral("heroin"), QStringLiteral("cocaine"), QStringLiteral("fuck")};
    // dictionary_ keeps what loadOrCreateJson returns for sensitive_words.json, with the built-in
    // Version and Dict passed as its second argument.
    dictionary_ = loadOrCreateJson(
        QDir(stateDir).filePath(QStringLiteral("sensitive_words.json")),
        {{QStringLiteral("Version"), QStringLiteral("20261201")}, {QStringLiteral("Dict"), words}});
}

QJsonObject WordShelf::dictionaryFor(const QString& clientVersion) const {
    const QString version = dictionary_.value(QStringLiteral("Version")).toString();
    // A client that sends the stored version gets an empty Dict; any other text gets the whole
    // array.
    return {{QStringLiteral("Version"), version},
            {QStringLiteral("Dict"), clientVersion == version
                                         ? QJsonArray()
                                         : dictionary_.value(QStringLiteral("Dict")).toArray()}};
}

} // namespace kelvarn::devbackend
