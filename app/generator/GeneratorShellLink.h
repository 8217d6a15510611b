#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvarn {

// What the home shell lends the generator screen so that it survives leaving the page: the paste
// box text, the suffix ticks and the common suffixes they are shown for, the chosen WHOIS fields
// and query tab, and the ways back into the shell.
struct GeneratorShellLink {
    QString& pasteBox;
    QMap<QString, bool>& suffixTicks;
    QStringList commonSuffixes; // configured order, isCommon only
    QStringList whoisFields;
    QString queryTabValue; // "whois" or "deleteTime"

    std::function<void()> ticksChanged = [] {
    };
    std::function<void(const QStringList&)> whoisFieldsChanged = [](const QStringList&) {
    };
    std::function<void(const QString&)> queryTabChanged = [](const QString&) {
    };
    std::function<void()> showQueryPage = [] {
    };
    std::function<void(const QString&)> openSettings = [](const QString&) {
    };
};

} // namespace kelvarn
