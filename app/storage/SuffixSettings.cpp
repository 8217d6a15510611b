/*
 * Holds the pure rules for a workspace's suffix list. The default table is built from the built-in
 * WHOIS and RDAP tables. The stored form is a JSON array of objects with seven members, written by
 * encode and read back by decode, which falls back to the defaults on any element it cannot read.
 * suffixSettingsForSave renumbers sort before storing. The editor path first runs
 * validateSuffixEdit to get a record or a message, then applySuffixEdit to place that record and
 * reorder the list.
 */
#include "storage/SuffixSettings.h"

#include "lookup/LookupTables.h"
#include "storage/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace kelvarn {

namespace {

// The keys have no leading dot, because they are compared with the bare suffixes of the built-in
// table.
const QSet<QString>& commonKeys() {
    static const QSet<QString> keys = {
        QStringLiteral("com"), QStringLiteral("net"),    QStringLiteral("cc"),
        QStringLiteral("cn"),  QStringLiteral("com.cn"), QStringLiteral("net.cn"),
        QStringLiteral("top"), QStringLiteral("xyz"),    QStringLiteral("vip")};
    return keys;
}

// Examples: "gov.cn" gives false, "com.cn" gives true, and "cn" gives true because it does not end
// with ".cn". A key with a character in U+4E00 to U+9FA5 gives false, except "中国".
bool enabledByDefault(const QString& key) {
    static const QSet<QString> openSecondLevel = {
        QStringLiteral("com.cn"), QStringLiteral("net.cn"), QStringLiteral("org.cn")};
    if (key.endsWith(QStringLiteral(".cn")) && !openSecondLevel.contains(key))
        return false;
    const bool hasHan = std::any_of(key.cbegin(), key.cend(), [](QChar c) {
        return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
    });
    return !hasHan || key == QStringLiteral("中国");
}

// One stored element, or none when a member has the wrong type.
std::optional<SuffixSetting> fromJson(const QJsonValue& element) {
    // Unknown members are ignored, and missing members keep SuffixSetting's defaults. One member
    // of the wrong type rejects the whole element.
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject object = element.toObject();
    SuffixSetting setting;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString& member = it.key();
        const QJsonValue& value = it.value();
        if (member == u"suffix" || member == u"whoisServer" || member == u"rdapUrl") {
            if (!value.isString())
                return std::nullopt;
            const QString text = value.toString();
            if (member == u"suffix")
                setting.suffix = normalizeSuffix(text);
            else if (member == u"whoisServer")
                setting.whoisServer = text.trimmed();
            else
                setting.rdapUrl = text.trimmed();
        } else if (member == u"enabled" || member == u"isDefault" || member == u"isCommon") {
            if (!value.isBool())
                return std::nullopt;
            // The reference selects which of the three flags the value goes into.
            bool& flag = member == u"enabled"
                             ? setting.enabled
                             : (member == u"isDefault" ? setting.isDefault : setting.isCommon);
            flag = value.toBool();
        } else if (member == u"sort") {
            if (!value.isDouble())
                return std::nullopt;
            setting.sort = value.toInt();
        }
    }
    return setting;
}

void sortBySort(QList<SuffixSetting>& settings) {
    // A stable sort keeps elements with equal sort values in their stored order.
    std::stable_sort(
        settings.begin(), settings.end(),
        [](const SuffixSetting& a, const SuffixSetting& b) { return a.sort < b.sort; });
}

} // namespace

QString normalizeSuffix(const QString& text) {
    // Examples: "  COM " becomes ".com", ".CN" becomes ".cn", and whitespace alone becomes "".
    QString suffix = text.trimmed().toLower();
    if (!suffix.isEmpty() && !suffix.startsWith(u'.'))
        suffix.prepend(u'.');
    return suffix;
}

QList<SuffixSetting> defaultSuffixSettings() {
    // The RDAP bases are keyed by bare suffix. A suffix without one gets an empty rdapUrl through
    // value().
    QHash<QString, QString> rdapBases;
    for (const SuffixServer& row : builtInRdapBases())
        rdapBases.insert(row.suffix, row.server);
    QList<SuffixSetting> settings;
    const auto& servers = builtInWhoisServers();
    for (qsizetype i = 0; i < servers.size(); ++i) {
        const QString& key = servers[i].suffix;
        // Every default row is marked isDefault, and its sort is its index in the WHOIS table.
        settings.append({QStringLiteral(".") + key, servers[i].server, rdapBases.value(key),
                         enabledByDefault(key), true, commonKeys().contains(key),
                         static_cast<int>(i)});
    }
    return settings;
}

QList<SuffixSetting> decodeSuffixSettings(const QString& stored) {
    // Any element that cannot be read throws away the whole stored list. Elements with an empty
    // suffix are only skipped, so text such as "[]" also falls back to the defaults.
    if (stored.isEmpty())
        return defaultSuffixSettings();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return defaultSuffixSettings();
    QList<SuffixSetting> settings;
    for (const QJsonValue& element : document.array()) {
        const auto setting = fromJson(element);
        if (!setting)
            return defaultSuffixSettings();
        if (!setting->suffix.isEmpty())
            settings.append(*setting);
    }
    if (settings.isEmpty())
        return defaultSuffixSettings();
    sortBySort(settings);
    return settings;
}

// All seven members are written, the same ones fromJson reads back.
QString encodeSuffixSettings(const QList<SuffixSetting>& settings) {
    QJsonArray array;
    for (const SuffixSetting& setting : settings) {
        array.append(QJsonObject{{QStringLiteral("suffix"), setting.suffix},
                                 {QStringLiteral("whoisServer"), setting.whoisServer},
                                 {QStringLiteral("rdapUrl"), setting.rdapUrl},
                                 {QStringLiteral("enabled"), setting.enabled},
                                 {QStringLiteral("isDefault"), setting.isDefault},
                                 {QStringLiteral("isCommon"), setting.isCommon},
                                 {QStringLiteral("sort"), setting.sort}});
    }
    return compactJson(array);
}

QList<SuffixSetting> suffixSettingsForSave(const QList<SuffixSetting>& settings) {
    // Trace for [.com(a), "", .net, .com(b)]. Index 0 gives .com with sort 0, index 1 is skipped,
    // and index 2 gives .net with sort 2. Index 3 then overwrites .com's slot with b's values and
    // sort 3. Sorting gives [.net 2, .com 3].
    QList<SuffixSetting> saved;
    QHash<QString, qsizetype> positionBySuffix;
    for (qsizetype i = 0; i < settings.size(); ++i) {
        SuffixSetting setting = settings[i];
        if (setting.suffix.isEmpty())
            continue;
        setting.sort = static_cast<int>(i);
        const auto found = positionBySuffix.constFind(setting.suffix);
        if (found != positionBySuffix.cend()) {
            saved[*found] = setting;
        } else {
            positionBySuffix.insert(setting.suffix, saved.size());
            saved.append(setting);
        }
    }
    sortBySort(saved);
    return saved;
}

QStringList newCustomSuffixes(const QString& text, const QList<SuffixSetting>& configured) {
    QString unified = text;
    // Full-width commas and semicolons are first mapped to ASCII and then to newlines, so
    // "com，net;org" splits into three pieces.
    unified.replace(u'，', u',').replace(u'；', u';').replace(u',', u'\n').replace(u';', u'\n');
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QSet<QString> known;
    for (const SuffixSetting& setting : configured)
        known.insert(setting.suffix);
    QStringList added;
    for (const QString& piece : unified.split(lineBreaks)) {
        const QString suffix = normalizeSuffix(piece);
        // Requiring at least 2 characters refuses a lone ".". Adding each suffix to known also
        // drops repeats within the text itself.
        if (suffix.size() >= 2 && !known.contains(suffix)) {
            known.insert(suffix);
            added << suffix;
        }
    }
    return added;
}

std::variant<SuffixSetting, QString>
validateSuffixEdit(const SuffixEditorInput& input, const SuffixSetting* editing,
                   const QList<SuffixSetting>& current,
                   const std::function<bool(QStringView)>& isSensitive) {
    const QString suffix = normalizeSuffix(input.suffix);
    // The checks run in this order: length, taken, sensitive. The first failure's message is
    // returned.
    if (suffix.size() < 2)
        return QStringLiteral("请输入有效后缀");
    const bool taken =
        std::any_of(current.cbegin(), current.cend(), [&](const SuffixSetting& other) {
            // The edited record's own suffix does not count as taken, so saving an edit unchanged
            // passes. Renaming to another existing suffix fails.
            return other.suffix == suffix && !(editing && other.suffix == editing->suffix);
        });
    if (taken)
        return QStringLiteral("后缀已存在");
    // Only the last label is checked, for example "cn" for ".com.cn" or "abc" for ".abc".
    if (isSensitive(QStringView(suffix).mid(suffix.lastIndexOf(u'.') + 1)))
        return QStringLiteral("后缀包含敏感词");
    // The saved record is always enabled, even when the edited one was not. The default and common
    // flags carry over only from an edited record. A new record's sort is the current list's size.
    return SuffixSetting{suffix,
                         input.whoisServer.trimmed(),
                         input.rdapUrl.trimmed(),
                         true,
                         editing && editing->isDefault,
                         editing && editing->isCommon,
                         editing ? editing->sort : static_cast<int>(current.size())};
}

QList<SuffixSetting> applySuffixEdit(QList<SuffixSetting> current, const QString& editedSuffix,
                                     const SuffixSetting& record) {
    const auto edited = std::find_if(current.begin(), current.end(), [&](const SuffixSetting& s) {
        return s.suffix == editedSuffix;
    });
    // An empty editedSuffix always appends, even if some record has an empty suffix.
    if (!editedSuffix.isEmpty() && edited != current.end())
        *edited = record;
    else
        current.append(record);
    // Defaults come first, then common suffixes, then the rest by QString comparison of the
    // suffix. The stable sort matters only for records that match on all three keys.
    std::stable_sort(current.begin(), current.end(),
                     [](const SuffixSetting& a, const SuffixSetting& b) {
                         if (a.isDefault != b.isDefault)
                             return a.isDefault;
                         if (a.isCommon != b.isCommon)
                             return a.isCommon;
                         return a.suffix < b.suffix;
                     });
    return current;
}

} // namespace kelvarn
