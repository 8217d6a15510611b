#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace kelvarn {

class DictionaryStore;

// Adds a group or renames one: a name of at most 20 characters, checked for emptiness and
// sensitive words; a store failure shows under the box and keeps the dialog open.
// objectNames: "groupDialog", "groupDialogTitle", "groupName", "groupNameError", "groupCancel",
// "groupSave".
class DictionaryGroupDialog : public QDialog {
    Q_OBJECT
public:
    // groupId none adds a group.
    DictionaryGroupDialog(QWidget* parent, DictionaryStore& store, std::optional<qint64> groupId,
                          const QString& name);

    // True when the group was saved.
    static QCoro::Task<bool> run(QWidget* parent, DictionaryStore& store,
                                 std::optional<qint64> groupId = std::nullopt, QString name = {});

private:
    QCoro::Task<void> save();

    DictionaryStore& m_store;
    std::optional<qint64> m_groupId;
    QLineEdit* m_name;
    QLabel* m_error;
    bool m_saving = false;
};

} // namespace kelvarn
