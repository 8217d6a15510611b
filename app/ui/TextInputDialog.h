#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLineEdit;

namespace kelvarn {

struct TextInputRequest {
    QString title;       // optional heading
    QString description; // optional line under the heading
    QString hint;        // placeholder of the field
    QString initialText;
};

// One line of at most 30 characters, focused at once; "取消" gives nothing, "确定" (or Enter) the
// trimmed text. objectNames: "textInputDialog", "textInputTitle", "textInputDescription",
// "textInputField", "textInputCancel", "textInputConfirm".
class TextInputDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 30;

    TextInputDialog(QWidget* parent, const TextInputRequest& request);
    QString trimmedText() const;

    static QCoro::Task<std::optional<QString>> ask(QWidget* parent, TextInputRequest request);

private:
    QLineEdit* m_field = nullptr;
};

} // namespace kelvarn
