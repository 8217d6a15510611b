/*
 * Builds the right-hand options panel of the generator and forwards the user's actions on it as
 * the view's own signals. From top to bottom it holds the common-suffix check group (or a hint
 * label when there are no common suffixes), a custom-suffix line edit with a guide button, a tab
 * widget with the WHOIS field checks and a fixed delete-time page, a note, and the add button. The
 * getters and setters let the page save and restore the ticks, fields, tab and custom text. Only
 * setQueryTab blocks the widget's signals while it changes state.
 */
#include "generator/QueryOptionsView.h"

#include "generator/CheckGroupView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// The values that queryTabChangedByUser emits and setQueryTab reads back; the delete-time tab is
// index 1 because buildTabs adds it second, and any value other than kDeleteTimeTab selects the
// whois tab.
const QString kWhoisTab = QStringLiteral("whois");
const QString kDeleteTimeTab = QStringLiteral("deleteTime");

// Every section title gets the same objectName, so titles are told apart only by their text.
QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("generatorSectionTitle"));
    return label;
}

} // namespace

// The list order is the order of the boxes in the WHOIS group, and the second member of each pair
// is what whoisFields returns and setWhoisFields expects.
QList<std::pair<QString, QString>> whoisFieldChoices() {
    return {{QStringLiteral("注册日期"), QStringLiteral("regDate")},
            {QStringLiteral("过期日期"), QStringLiteral("expDate")},
            {QStringLiteral("注册商"), QStringLiteral("registrar")},
            {QStringLiteral("注册者"), QStringLiteral("registryName")},
            {QStringLiteral("邮箱"), QStringLiteral("registryEmail")},
            {QStringLiteral("域名状态"), QStringLiteral("status")},
            {QStringLiteral("DNS服务器"), QStringLiteral("nameServer")}};
}

QueryOptionsView::QueryOptionsView(const QStringList& commonSuffixes, QWidget* parent)
    : QWidget(parent)
    , m_common(commonSuffixes) {
    setObjectName(QStringLiteral("queryOptions"));
    // A plain QWidget subclass paints a style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // buildSuffixes sets m_suffixes only when commonSuffixes is not empty; otherwise it stays
    // null.
    layout->addWidget(buildSuffixes(commonSuffixes));

    auto* customTitle = new QHBoxLayout;
    customTitle->addWidget(sectionTitle(QStringLiteral("自定义后缀（用分号或逗号分隔）"), this));
    auto* guide = new QToolButton(this);
    guide->setObjectName(QStringLiteral("customSuffixGuide"));
    // When the resource image cannot be loaded, the button shows "?" as text instead of an empty
    // icon.
    const QPixmap info(QStringLiteral(":/assets/img/info.png"));
    if (info.isNull())
        guide->setText(QStringLiteral("?"));
    else
        guide->setIcon(info);
    guide->setAutoRaise(true);
    customTitle->addWidget(guide);
    customTitle->addStretch();
    layout->addLayout(customTitle);
    m_custom = new QLineEdit(this);
    m_custom->setObjectName(QStringLiteral("customSuffixes"));
    m_custom->setPlaceholderText(QStringLiteral("域名后缀应以点号开头"));
    layout->addWidget(m_custom);

    // buildTabs sets m_fields and m_tabs, which setWhoisFields, whoisFields and setQueryTab use
    // without a null check, so it must run here in the constructor.
    layout->addWidget(buildTabs());
    auto* note = new QLabel(
        QStringLiteral("温馨提示：whois、删除时间不能同时查询。若您有需要，请分别进行查询。"),
        this);
    note->setObjectName(QStringLiteral("queryNote"));
    note->setProperty("role", QStringLiteral("hint"));
    note->setWordWrap(true);
    layout->addWidget(note);
    // The stretch keeps the add button at the bottom however tall the panel grows.
    layout->addStretch();
    m_add = new QPushButton(QStringLiteral("加入查询"), this);
    m_add->setObjectName(QStringLiteral("addToQuery"));
    m_add->setProperty("primary", true);
    m_add->setMinimumHeight(40);
    layout->addWidget(m_add);

    connect(guide, &QToolButton::clicked, this, &QueryOptionsView::guideRequested);
    connect(m_custom, &QLineEdit::textEdited, this, &QueryOptionsView::customSuffixesEdited);
    connect(m_add, &QPushButton::clicked, this, &QueryOptionsView::addRequested);
}

QWidget* QueryOptionsView::buildSuffixes(const QStringList& commonSuffixes) {
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sectionTitle(QStringLiteral("常用域名后缀"), section));
    // With no common suffixes there is no group to tick: setTicks then returns at once, and
    // ticks() returns an empty map because m_common is empty too.
    if (commonSuffixes.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("暂无后缀"), section);
        none->setObjectName(QStringLiteral("noSuffixes"));
        none->setProperty("role", QStringLiteral("hint"));
        layout->addWidget(none);
        return section;
    }
    QList<CheckChoice> choices;
    // Label and value are the same suffix text, so checkedValues returns the suffixes themselves.
    for (const QString& suffix : commonSuffixes)
        choices.append({suffix, suffix});
    m_suffixes = new CheckGroupView(QStringLiteral("suffix"), choices, section);
    m_suffixes->setObjectName(QStringLiteral("suffixTicks"));
    layout->addWidget(m_suffixes);
    connect(m_suffixes, &CheckGroupView::changedByUser, this,
            &QueryOptionsView::ticksChangedByUser);
    return section;
}

QWidget* QueryOptionsView::buildTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("queryTabs"));
    QList<CheckChoice> choices;
    for (const auto& [label, value] : whoisFieldChoices())
        choices.append({label, value});
    auto* whoisPage = new QWidget(m_tabs);
    auto* whoisLayout = new QVBoxLayout(whoisPage);
    m_fields = new CheckGroupView(QStringLiteral("whoisField"), choices, whoisPage);
    m_fields->setObjectName(QStringLiteral("whoisFields"));
    whoisLayout->addWidget(m_fields);
    whoisLayout->addStretch();
    auto* deletePage = new QWidget(m_tabs);
    auto* deleteLayout = new QVBoxLayout(deletePage);
    // The delete-time box is ticked and disabled: it only shows what that tab queries, and the
    // user cannot untick it.
    auto* deleteTime = new QCheckBox(QStringLiteral("删除时间"), deletePage);
    deleteTime->setObjectName(QStringLiteral("deleteTimeField"));
    deleteTime->setChecked(true);
    deleteTime->setEnabled(false);
    deleteLayout->addWidget(deleteTime);
    deleteLayout->addStretch();
    m_tabs->addTab(whoisPage, QStringLiteral("whois查询"));
    m_tabs->addTab(deletePage, QStringLiteral("删除时间查询"));
    connect(m_fields, &CheckGroupView::changedByUser, this,
            &QueryOptionsView::whoisFieldsChangedByUser);
    // The connection is made after both addTab calls, so adding the first tab (which makes it
    // current) emits nothing; setQueryTab blocks the tab widget because currentChanged also fires
    // on changes made in code.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        Q_EMIT queryTabChangedByUser(index == 1 ? kDeleteTimeTab : kWhoisTab);
    });
    return m_tabs;
}

// Only the common suffixes are looked up, and a missing key counts as unticked; with common
// [".com", ".net"] and ticks {".com": true, ".org": true}, only ".com" is ticked.
void QueryOptionsView::setTicks(const QMap<QString, bool>& ticks) {
    if (!m_suffixes)
        return;
    QStringList ticked;
    for (const QString& suffix : std::as_const(m_common)) {
        if (ticks.value(suffix))
            ticked.append(suffix);
    }
    m_suffixes->setCheckedValues(ticked);
}

// Holds an entry for every common suffix, false when it is unticked.
QMap<QString, bool> QueryOptionsView::ticks() const {
    QMap<QString, bool> ticks;
    const QStringList ticked = m_suffixes ? m_suffixes->checkedValues() : QStringList();
    for (const QString& suffix : m_common)
        ticks.insert(suffix, ticked.contains(suffix));
    return ticks;
}

void QueryOptionsView::setWhoisFields(const QStringList& fields) {
    m_fields->setCheckedValues(fields);
}

QStringList QueryOptionsView::whoisFields() const {
    return m_fields->checkedValues();
}

void QueryOptionsView::setQueryTab(const QString& value) {
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(value == kDeleteTimeTab ? 1 : 0);
}

QString QueryOptionsView::customSuffixes() const {
    return m_custom->text();
}

void QueryOptionsView::setCustomSuffixes(const QString& text) {
    m_custom->setText(text);
}

// The button shows the processing text only while adding, but it is disabled while either adding
// or generating.
void QueryOptionsView::setAdding(bool adding, bool generating) {
    m_add->setText(adding ? QStringLiteral("处理中") : QStringLiteral("加入查询"));
    m_add->setEnabled(!adding && !generating);
}

} // namespace kelvarn
