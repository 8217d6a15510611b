#pragma once

#include <QDialog>

namespace kelvarn {

// "操作举例": two worked examples of conditions and "确定". objectNames:
// "separationExampleDialog", "separationExampleConfirm".
class SeparationExampleDialog : public QDialog {
    Q_OBJECT
public:
    explicit SeparationExampleDialog(QWidget* parent);
};

} // namespace kelvarn
