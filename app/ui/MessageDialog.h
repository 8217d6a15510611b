#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

namespace kelvarn {

// A title, a text and one button ("我知道了" unless told otherwise); Enter and Esc close it.
// objectNames: "messageDialog", "messageDialogTitle", "messageDialogText", "messageDialogButton".
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(QWidget* parent, const QString& title, const QString& text,
                  const QString& buttonText = QStringLiteral("我知道了"));

    // Shows the dialog above parent's window and resumes when it has closed (or is gone).
    static QCoro::Task<void> inform(QWidget* parent, QString title, QString text,
                                    QString buttonText = QStringLiteral("我知道了"));
};

} // namespace kelvarn
