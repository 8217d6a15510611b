// The watch list, the separation tool and the suffix settings.
#include "ShellAccess.h"
#include "Tour.h"

#include "storage/WorkspaceDatabase.h"
#include "storage/WorkspaceRegistry.h"
#include "watchlist/WatchListScreen.h"
#include "watchlist/WatchListStore.h"
#include "watchlist/WatchTableView.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace kelvarn::tour {

namespace {

// A few dozen followed names whose expiry dates run from past to years ahead, so that every
// counter and the tint of expired rows show.
QList<WatchInsertRow> followedNames() {
    // Builds 36 rows. Index i picks stem i%8, suffix i%5, registrar i%3 and expiry offset i%9, and
    // the number is 100+7i. For example, i=9 gives quarvo163.xyz, expired 40 days ago, with the
    // first registrar.
    const QStringList stems{u"kelvarn"_qs, u"quarvo"_qs, u"velmora"_qs,  u"tianlan"_qs,
                            u"jinfeng"_qs, u"haoyun"_qs, u"bluepeak"_qs, u"mingri"_qs};
    const QStringList suffixes{u"com"_qs, u"cn"_qs, u"net"_qs, u"top"_qs, u"xyz"_qs};
    const QStringList registrars{u"阿里云计算有限公司（万网）"_qs, u"Loopback Registrar, Inc."_qs,
                                 u"腾讯云计算（北京）有限责任公司"_qs};
    const int expiryOffsets[] = {-40, -3, 5, 12, 26, 45, 120, 400, 900};
    const QDate today = QDate::currentDate();
    QList<WatchInsertRow> rows;
    for (int i = 0; i < 36; ++i) {
        const QString suffix = suffixes.at(i % suffixes.size());
        const QString domain =
            stems.at(i % stems.size()) + QString::number(100 + i * 7) + u'.' + suffix;
        const QDate expiry = today.addDays(expiryOffsets[i % std::size(expiryOffsets)]);
        // The creation date is 3 to 7 years before expiry (-3 - i%5). The REDACTED value is set
        // only when i is divisible by 3, and the abuse@ address only when i is divisible by 4.
        WatchFields fields{u"已注册"_qs,
                           expiry.addYears(-3 - i % 5).toString(u"yyyy-MM-dd"_qs),
                           expiry.toString(u"yyyy-MM-dd"_qs),
                           registrars.at(i % registrars.size()),
                           i % 3 == 0 ? u"REDACTED FOR PRIVACY"_qs : QString(),
                           i % 4 == 0 ? u"abuse@"_qs + suffix + u"-registrar.example"_qs
                                      : QString(),
                           u"ns1.dnsowl.example,ns2.dnsowl.example"_qs,
                           u"clientTransferProhibited"_qs};
        // i = 5, 16 and 27 are the only indices below 36 with i%11 == 5. Those rows become
        // unregistered, with every other field left empty.
        if (i % 11 == 5)
            fields = WatchFields{u"未注册"_qs, {}, {}, {}, {}, {}, {}, {}};
        rows.append({domain, suffix, fields});
    }
    return rows;
}

// Adds the names to the signed-in user's workspace through a handle of the step's own.
void seedFollowedNames(Tour& tour) {
    // Always seeds the first workspace in the registry's list and throws if the user has none.
    // Each coroutine is awaited in turn, so the rows are written and the handle closed before the
    // list is opened.
    const QString uid = QString::number(tour.uid);
    const QList<Workspace> workspaces = QCoro::waitFor(listWorkspaces(uid));
    if (workspaces.isEmpty())
        throw TourFailure(QStringLiteral("no workspace to seed"));
    WorkspaceDatabase workspace(uid, workspaces.first().id);
    QCoro::waitFor(workspace.open());
    WatchListStore store(workspace.database());
    QCoro::waitFor(store.addRows(followedNames()));
    QCoro::waitFor(workspace.close());
}

WatchListScreen* openWatchList(Tour& tour) {
    // openShellPage returns the visible direct child of pageArea, or pageArea itself, so the cast
    // fails and throws when page 2 shows something else.
    auto* screen = qobject_cast<WatchListScreen*>(openShellPage(tour, 2));
    if (!screen)
        throw TourFailure(QStringLiteral("page 2 is no watch list"));
    tour.waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("watch list loaded"));
    return screen;
}

const StepRegistration steps{
    {QStringLiteral("40-watchlist.png"),
     [](Tour& tour) {
         // Seeding happens after this sign-in, and openWatchList then navigates again and waits
         // for loading, so the list shows the new rows.
         openShellPage(tour, 2); // signs in first
         seedFollowedNames(tour);
         openWatchList(tour);
         // Two rows ticked (a click beside the domain text), so the selection and its count show.
         auto* table = tour.require<WatchTableView>(QStringLiteral("watchTable"));
         // Rows 1 and 3 are view rows in the list's current order.
         for (const int row : {1, 3})
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                               table->cellRect(row, 3).center());
     }},
    {QStringLiteral("41-watchlist-filtered.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("watchCardTotal"));
         // type selects all before typing, so each field's text is replaced; likewise 12 replaces
         // whatever the up click left.
         tour.type(QStringLiteral("watchKeyword"), QStringLiteral("kel"));
         tour.click(QStringLiteral("watchMaxLengthUp"));
         tour.type(QStringLiteral("watchMaxLength"), QStringLiteral("12"));
         tour.click(QStringLiteral("watchSearch"));
         auto* screen = tour.require<WatchListScreen>(QStringLiteral("watchListScreen"));
         tour.waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("filtered list"));
     }},
    {QStringLiteral("42-watchlist-date-picker.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("watchStartDate"));
         tour.require(QStringLiteral("watchDatePickerCalendar"));
     }},
    {QStringLiteral("50-separation.png"),
     [](Tour& tour) {
         openShellPage(tour, 3);
         QStringList names;
         // A mix of digit-only, letter, hyphenated, punycode, Chinese and two-level-suffix names.
         for (const char* name :
              {"1234.com", "5678.cn", "8888.com", "a1b.com", "abc.com", "bcd.com", "qwe.net",
               "中文.cn", "tianlan.vip", "kelvarn.xyz", "12345.cn", "ab--c.com", "zx9.com",
               "go.top", "8a8.com", "xn--fiq228c.com", "mnb.com.cn", "x-y.com"})
             names.append(QString::fromUtf8(name));
         tour.require<QPlainTextEdit>(QStringLiteral("separationInput"))
             ->setPlainText(names.join(u'\n'));
         // Each click toggles a control in order: category 3, then category 2, then the minimum
         // length up twice.
         tour.click(QStringLiteral("separationCategory3"));
         tour.click(QStringLiteral("separationCategory2"));
         tour.click(QStringLiteral("separationMinLengthPlus"));
         tour.click(QStringLiteral("separationMinLengthPlus"));
         // Runs 17 times, for i from 20 down to 4.
         for (int i = 20; i > 3; --i)
             tour.click(QStringLiteral("separationMaxLengthMinus"));
     }},
    {QStringLiteral("51-separation-result.png"),
     [](Tour& tour) {
         tour.click(QStringLiteral("separationRun"));
         tour.waitUntil(
             [&tour] {
                 // find returns null until the result box is visible, so the check tests for null
                 // before reading the text.
                 auto* result = tour.find<QPlainTextEdit>(QStringLiteral("separationResult"));
                 return result && !result->toPlainText().isEmpty();
             },
             QStringLiteral("separation result"));
     }},
    {QStringLiteral("62-suffix-settings.png"),
     [](Tour& tour) {
         // Opens navigation item 4, then the settings item named settingsItemSuffix.
         openSettingsPage(tour, QStringLiteral("Suffix"));
         tour.require(QStringLiteral("suffixSettingsTable"));
     }},
};

} // namespace

} // namespace kelvarn::tour
