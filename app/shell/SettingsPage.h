#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelvarn {

class IconTabBar;
class WorkspaceDatabase;

// The settings page of the shell: a grey column of the five sub-pages and the current one
// beside it. objectNames: "settingsPage", "settingsItem<Key>" (e.g. "settingsItemApp"),
// "settingsContent", "agreementView", "agreementFailed".
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // Opens on startKey, or on "Dictionary" when it is empty or unknown.
    // onSuffixesChanged: the suffix settings saved a change.
    SettingsPage(WorkspaceDatabase& database, const QString& startKey,
                 std::function<void()> onSuffixesChanged, QWidget* parent = nullptr);

    void showKey(const QString& key);

private:
    QWidget* makeSubPage(const QString& key);

    WorkspaceDatabase& m_database;
    std::function<void()> m_onSuffixesChanged;
    IconTabBar* m_items = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace kelvarn
