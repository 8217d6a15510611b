#pragma once

#include "lookup/SuffixSetting.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace kelvarn {

class WorkspaceDatabase;

// The settings sub-page "后缀设置": the workspace's suffixes with their WHOIS servers and RDAP
// addresses in stored order, editing, deleting and restoring the defaults. After every saved
// change it calls onSuffixesChanged, so that the pages that offer suffixes follow.
// objectNames: "suffixSettings", "suffixSettingsLoading", "suffixSettingsCount",
// "suffixSettingsRestore", "suffixSettingsAdd", "suffixSettingsTable", and per row
// "suffixSettingsEdit" and "suffixSettingsDelete" (their property "suffix" names the row).
class SuffixSettingsView : public QWidget {
    Q_OBJECT
public:
    SuffixSettingsView(WorkspaceDatabase& workspace, std::function<void()> onSuffixesChanged,
                       QWidget* parent = nullptr);

    const QList<SuffixSetting>& settings() const { return m_settings; }
    bool isLoading() const { return m_loading; }

private:
    QCoro::Task<void> reload();
    void showSettings(QList<SuffixSetting> settings);
    QCoro::Task<void> edit(std::optional<SuffixSetting> editing);
    QCoro::Task<void> remove(SuffixSetting setting);
    QCoro::Task<void> restoreDefaults();
    // Saves the list, reports the change and shows it; a failed save shows a red notice.
    QCoro::Task<void> store(QList<SuffixSetting> settings);
    // After a save: the change reported, then the saved list shown (or, without one, read back).
    QCoro::Task<void> afterSave(QCoro::Task<void> saving,
                                std::optional<QList<SuffixSetting>> saved);

    WorkspaceDatabase& m_workspace;
    std::function<void()> m_onSuffixesChanged;
    QList<SuffixSetting> m_settings;
    bool m_loading = false;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_count = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_table = nullptr;
};

} // namespace kelvarn
