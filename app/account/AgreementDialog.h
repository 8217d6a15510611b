#pragma once

#include <QDialog>

namespace kelvarn {

// The user service agreement, 560 × 480 (no taller than its window); its links open in the system
// browser, and "我已阅读并同意" accepts the dialog (the login page then ticks its agreement box).
// objectNames: "agreementDialog", "agreementText", "agreementAccept".
class AgreementDialog : public QDialog {
    Q_OBJECT
public:
    explicit AgreementDialog(QWidget* parent);
};

} // namespace kelvarn
