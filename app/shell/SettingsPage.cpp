/*
 * Builds the settings page as a fixed 70-pixel column of sub-page tabs beside a content area that
 * holds one sub-page at a time. Sub-pages are addressed by the key strings of kSubPages. A tab
 * click maps its index to a key and calls showKey, which checks the tab, destroys the previous
 * sub-page and builds a fresh one through makeSubPage. The database reference and the suffix
 * callback go to the sub-pages that need them. The agreement is read from a packaged HTML file,
 * with two placeholders filled in from build settings.
 */
#include "shell/SettingsPage.h"

#include "BuildConfig.h"
#include "generator/DictionarySettingsView.h"
#include "settings/FeedbackPage.h"
#include "settings/SoftwareSettingsPage.h"
#include "shell/IconTabBar.h"
#include "storage/SuffixSettingsView.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <optional>

namespace kelvarn {

namespace {

struct SubPage {
    const char16_t* label;
    const char* key;
    const char* icon;
};

// The position is the tab index, and the key forms the objectName settingsItem<key> and selects
// the widget in makeSubPage. Each icon name is loaded as <name>.png, with <name>-hover.png for the
// current tab.
constexpr SubPage kSubPages[] = {
    {u"字典设置", "Dictionary", "setting-dictionary"},
    {u"后缀设置", "Suffix", "setting-app"},
    {u"意见反馈", "Feedback", "setting-feedback"},
    {u"用户协议", "Protocol", "setting-protocol"},
    {u"软件设置", "App", "setting-app"},
};

int indexOfKey(const QString& key) {
    // A linear search over the keys; the comparison is case-sensitive, so "app" does not match
    // "App".
    for (int i = 0; i < static_cast<int>(std::size(kSubPages)); ++i) {
        if (key == QLatin1String(kSubPages[i].key))
            return i;
    }
    // -1 marks a key outside kSubPages, which callers treat as unknown.
    return -1;
}

// The agreement as the login page shows it: the packaged text with the two addresses filled in.
std::optional<QString> agreementHtml() {
    QFile file(QStringLiteral(":/assets/protocol.html"));
    // A resource that cannot be opened yields nothing, and the page then shows a failure label
    // instead of a viewer.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString html = QString::fromUtf8(file.readAll());
    // Every occurrence of each placeholder is replaced, and a file without them passes through
    // unchanged.
    html.replace(QStringLiteral("{{USER_AGREEMENT_URL}}"), QString::fromUtf8(build::urlAgreement));
    html.replace(QStringLiteral("{{PRIVACY_POLICY_URL}}"), QString::fromUtf8(build::urlPrivacy));
    return html;
}

QWidget* makeAgreementPage(QWidget* parent) {
    const std::optional<QString> html = agreementHtml();
    if (!html) {
        auto* failed = new QLabel(QStringLiteral("协议加载失败"), parent);
        failed->setObjectName(QStringLiteral("agreementFailed"));
        failed->setAlignment(Qt::AlignCenter);
        failed->setProperty("role", QStringLiteral("hint"));
        return failed;
    }
    auto* view = new QTextBrowser(parent);
    view->setObjectName(QStringLiteral("agreementView"));
    // Links open in the system browser rather than inside the viewer.
    view->setOpenExternalLinks(true);
    view->setHtml(*html);
    return view;
}

} // namespace

SettingsPage::SettingsPage(WorkspaceDatabase& database, const QString& startKey,
                           std::function<void()> onSuffixesChanged, QWidget* parent)
    : QWidget(parent)
    , m_database(database)
    , m_onSuffixesChanged(std::move(onSuffixesChanged)) {
    setObjectName(QStringLiteral("settingsPage"));

    QList<IconTab> tabs;
    for (const SubPage& page : kSubPages) {
        const QString icon = QStringLiteral(":/assets/img/%1").arg(QLatin1String(page.icon));
        tabs.append({QString::fromUtf16(page.label),
                     QStringLiteral("settingsItem") + QLatin1String(page.key),
                     tabIcon(icon + QStringLiteral(".png"), icon + QStringLiteral("-hover.png"))});
    }
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("settingsColumn"));
    column->setAttribute(Qt::WA_StyledBackground);
    column->setFixedWidth(70);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    m_items = new IconTabBar(tabs, column);
    m_items->setObjectName(QStringLiteral("settingsItems"));
    m_items->setIconSize(QSize(26, 26));
    columnLayout->addWidget(m_items);
    columnLayout->addStretch(1);
    // The index comes from a tab built from the same kSubPages entry, so it always lies inside the
    // array.
    connect(m_items, &IconTabBar::activated, this,
            [this](int index) { showKey(QLatin1String(kSubPages[index].key)); });

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("settingsContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(column);
    layout->addWidget(content, 1);

    // An empty or unknown startKey gives -1 and falls back to the dictionary sub-page, so the
    // constructor always shows one.
    showKey(indexOfKey(startKey) >= 0 ? startKey : QStringLiteral("Dictionary"));
}

void SettingsPage::showKey(const QString& key) {
    // A key outside kSubPages gives -1, which setCurrent ignores, so the previously checked tab
    // stays checked.
    m_items->setCurrent(indexOfKey(key));
    // The sub-page that leaves keeps no state.
    delete m_content;
    // Deleting the old widget also takes it out of the layout. On the first call m_content is
    // null, and the delete does nothing.
    m_content = makeSubPage(key);
    m_contentLayout->addWidget(m_content);
    m_content->show();
}

QWidget* SettingsPage::makeSubPage(const QString& key) {
    // Each sub-page is parented to the content widget, so it is deleted with the page even if
    // showKey never replaces it.
    QWidget* host = m_contentLayout->parentWidget();
    if (key == u"Protocol")
        return makeAgreementPage(host);
    if (key == u"App")
        return new SoftwareSettingsPage(m_database, host);
    if (key == u"Suffix")
        return new SuffixSettingsView(m_database, m_onSuffixesChanged, host);
    if (key == u"Feedback")
        return new FeedbackPage(host);
    // Any other key, including Dictionary and unknown ones, gets the dictionary sub-page.
    return new DictionarySettingsView(m_database, host);
}

} // namespace kelvarn
