#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelvarn {

class CheckGroupView;

// The right part of the generator: the common suffixes with "全选", the custom-suffix box with
// its guide icon, the tabs "whois查询" (the WHOIS fields with "全选") and "删除时间查询", the note
// and "加入查询". objectNames: "queryOptions", "suffixTicks" (its boxes "suffix_<suffix>", "全选"
// "suffixAll"), "noSuffixes", "customSuffixes", "customSuffixGuide", "queryTabs", "whoisFields"
// (boxes "whoisField_<value>", "whoisFieldAll"), "deleteTimeField", "addToQuery".
class QueryOptionsView : public QWidget {
    Q_OBJECT
public:
    QueryOptionsView(const QStringList& commonSuffixes, QWidget* parent = nullptr);

    void setTicks(const QMap<QString, bool>& ticks);
    QMap<QString, bool> ticks() const; // the common suffixes only
    void setWhoisFields(const QStringList& fields);
    QStringList whoisFields() const;
    void setQueryTab(const QString& value);
    QString customSuffixes() const;
    void setCustomSuffixes(const QString& text);
    void setAdding(bool adding, bool generating);

Q_SIGNALS:
    void ticksChangedByUser();
    void whoisFieldsChangedByUser();
    void queryTabChangedByUser(const QString& value);
    void customSuffixesEdited();
    void guideRequested();
    void addRequested();

private:
    QWidget* buildSuffixes(const QStringList& commonSuffixes);
    QWidget* buildTabs();

    QStringList m_common;
    CheckGroupView* m_suffixes = nullptr;
    CheckGroupView* m_fields = nullptr;
    QLineEdit* m_custom = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_add = nullptr;
};

// The seven WHOIS fields a query can return, as (label, value).
QList<std::pair<QString, QString>> whoisFieldChoices();

} // namespace kelvarn
