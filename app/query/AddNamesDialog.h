#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QStringList>

#include <optional>

class QPlainTextEdit;

namespace kelvarn {

// "添加域名": a box for one name a line. "确定" hands back the trimmed non-empty lines that hold a
// "."; "取消" hands back nothing. objectNames: "addNamesDialog", "addNamesText", "addNamesCancel",
// "addNamesConfirm".
class AddNamesDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddNamesDialog(QWidget* parent = nullptr);

    // The names of a typed text: lines split at runs of CR/LF, trimmed, kept when non-empty and
    // holding a ".".
    static QStringList namesIn(const QString& text);
    static QCoro::Task<std::optional<QStringList>> ask(QWidget* parent);

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace kelvarn
