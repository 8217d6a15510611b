#pragma once

#include <QJsonObject>
#include <QString>

namespace kelvarn::devbackend {

// The sensitive-word dictionary with its version, from sensitive_words.json of the state folder.
class WordShelf {
public:
    explicit WordShelf(const QString& stateDir);

    // Dict and Version; Dict is empty when the client already holds this version.
    QJsonObject dictionaryFor(const QString& clientVersion) const;

private:
    QJsonObject dictionary_;
};

} // namespace kelvarn::devbackend
