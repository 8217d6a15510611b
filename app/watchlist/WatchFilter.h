#pragma once

#include <QString>
#include <QStringList>

namespace kelvarn {

enum class KeywordMode { Contains = 1, StartsWith = 2, EndsWith = 3 };
enum class WatchDateField { RegDate = 1, ExpDate = 2 };
enum class ExpiryFilter { None = 0, Expired = 1, Expiring = 2 };

// What the watch-list screen asks for. Texts and bounds left empty or 0 do not filter.
struct WatchFilter {
    WatchDateField dateField = WatchDateField::RegDate;
    QString startDate; // yyyy-MM-dd
    QString endDate;
    QString keywords; // one per line; a keyword with a dot is a whole domain
    KeywordMode keywordMode = KeywordMode::Contains;
    int minLength = 0; // of the name part
    int maxLength = 0;
    QStringList suffixes;
    ExpiryFilter expiryFilter = ExpiryFilter::None;
    QString sortColumn; // a follow_domains column; empty for newest first
    bool sortAscending = true;
};

} // namespace kelvarn
