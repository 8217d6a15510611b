#pragma once

#include <QPushButton>

namespace kelvarn {

class BusySpinner;

// The full-width primary button of the login form and the verification view; while a request
// runs it shows a small spinner in place of its label.
class LoginButtonView : public QPushButton {
    Q_OBJECT
public:
    LoginButtonView(const QString& label, const QString& objectName, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_label;
    BusySpinner* m_spinner;
    bool m_busy = false;
};

} // namespace kelvarn
