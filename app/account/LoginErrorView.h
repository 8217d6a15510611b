#pragma once

#include <QLabel>

namespace kelvarn {

// The red message under the login form and the verification view: wrapped to the width, at most
// six lines, the last one cut with an ellipsis. Hidden while there is no message.
class LoginErrorView : public QLabel {
    Q_OBJECT
public:
    explicit LoginErrorView(const QString& objectName, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    const QString& message() const { return m_message; }

    static constexpr int kMaxLines = 6;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    QString m_message;
};

} // namespace kelvarn
