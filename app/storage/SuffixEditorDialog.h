#pragma once

#include "lookup/SuffixSetting.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QLineEdit;

namespace kelvarn {

// "新增后缀" / "编辑后缀": the suffix, its WHOIS server and RDAP address. "保存" checks the entry
// against the current list and closes with the record to store, or shows why not under the
// fields and stays open; "取消" gives nothing. objectNames: "suffixEditorDialog",
// "suffixEditorSuffix", "suffixEditorWhois", "suffixEditorRdap", "suffixEditorError",
// "suffixEditorCancel", "suffixEditorSave".
class SuffixEditorDialog : public QDialog {
    Q_OBJECT
public:
    // editing: the record being edited, or nothing when adding.
    SuffixEditorDialog(QWidget* parent, std::optional<SuffixSetting> editing,
                       QList<SuffixSetting> current);

    static QCoro::Task<std::optional<SuffixSetting>>
    ask(QWidget* parent, std::optional<SuffixSetting> editing, QList<SuffixSetting> current);

    const std::optional<SuffixSetting>& record() const { return m_record; }

private:
    void save();

    std::optional<SuffixSetting> m_editing;
    QList<SuffixSetting> m_current;
    std::optional<SuffixSetting> m_record;
    QLineEdit* m_suffix = nullptr;
    QLineEdit* m_whois = nullptr;
    QLineEdit* m_rdap = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace kelvarn
