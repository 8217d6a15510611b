#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QStringList>

#include <optional>

class QPlainTextEdit;

namespace kelvarn {

// What one "add names" dialog is called and how large it stands.
struct NameListRequest {
    QString
        name; // objectName prefix: "<name>Dialog", "<name>Text", "<name>Cancel", "<name>Confirm"
    QString title; // e.g. "添加域名"
    int width = 480;
    int textHeight = 260;
};

// A box of names, one per line, with "取消" and "确定". "确定" gives the trimmed lines that hold
// a dot; "取消" or closing gives nothing.
class NameListDialog : public QDialog {
    Q_OBJECT
public:
    NameListDialog(QWidget* parent, const NameListRequest& request);

    // The trimmed, non-empty lines of text that contain a dot.
    static QStringList namesIn(QStringView text);
    static QCoro::Task<std::optional<QStringList>> ask(QWidget* parent, NameListRequest request);

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace kelvarn
