#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QStringList>

#include <optional>

class QPlainTextEdit;

namespace kelvarn {

// "添加关注": one name per line. "确定" gives the trimmed, non-empty lines that hold a dot,
// "取消" nothing. objectNames: "watchAddDialog", "watchAddText", "watchAddCancel",
// "watchAddConfirm".
class WatchAddDialog : public QDialog {
    Q_OBJECT
public:
    explicit WatchAddDialog(QWidget* parent);

    static QCoro::Task<std::optional<QStringList>> ask(QWidget* parent);
    QStringList names() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace kelvarn
