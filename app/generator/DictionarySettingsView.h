#pragma once

#include "generator/DictionaryRow.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace kelvarn {

class BusyPanelView;
class DictionaryListView;
class DictionaryStore;
class WorkspaceDatabase;

// The settings sub-page "字典设置": groups on the left, the selected group's dictionaries on the
// right, both ordered by dragging; system rows can be neither changed nor deleted.
// objectNames: "dictionarySettings", "addGroup", "groupList", "groupEntry_<id>" with its menu
// actions "editGroup_<id>" and "deleteGroup_<id>", "dictionaryHeading", "addDictionary",
// "dictionaryList", "noDictionaries", and for each dictionary "editDictionary_<id>",
// "exportDictionary_<id>", "deleteDictionary_<id>".
class DictionarySettingsView : public QWidget {
    Q_OBJECT
public:
    explicit DictionarySettingsView(WorkspaceDatabase& workspace, QWidget* parent = nullptr);
    ~DictionarySettingsView() override;

    bool isLoading() const { return m_loading; }
    std::optional<qint64> selectedGroup() const { return m_selected; }

private:
    struct GroupEntry {
        DictionaryRow group;
        QList<DictionaryRow> dictionaries;
    };

    QWidget* buildGroupColumn();
    QWidget* buildDictionaryColumn();
    void showGroups();
    void showDictionaries();
    QWidget* groupRow(const GroupEntry& entry);
    QWidget* dictionaryRow(const DictionaryRow& dictionary);
    const GroupEntry* selectedEntry() const;
    void notify(const QString& text, bool error = false);

    QCoro::Task<void> reload();
    // id none adds one.
    QCoro::Task<void> openGroupDialog(std::optional<qint64> id, QString name);
    void editGroup(const DictionaryRow& group);
    // A group goes with its dictionaries.
    QCoro::Task<void> deleteRow(DictionaryRow row, QString systemNotice, QString confirmText);
    void addDictionary();
    void editDictionary(const DictionaryRow& dictionary);
    // id none adds one to groupId.
    QCoro::Task<void> openDictionaryDialog(std::optional<qint64> id, qint64 groupId);
    QCoro::Task<void> exportDictionary(DictionaryRow dictionary);
    QCoro::Task<void> move(QList<qint64> ids, int from, int to);

    std::shared_ptr<DictionaryStore> m_store;
    QList<GroupEntry> m_groups;
    std::optional<qint64> m_selected;
    bool m_loading = false;

    DictionaryListView* m_groupList = nullptr;
    DictionaryListView* m_dictionaryList = nullptr;
    QStackedWidget* m_dictionaryStack = nullptr;
    QLabel* m_heading = nullptr;
    BusyPanelView* m_loadingPanel = nullptr;
};

} // namespace kelvarn
