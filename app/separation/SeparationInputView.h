#pragma once

#include <QPlainTextEdit>

namespace kelvarn {

// The input box. A paste of more lines than a preview shows is not put into the box: it is
// handed on whole (largePaste), so that the screen keeps the list aside and shows only its
// preview, as it does for imported lists. A million lines in a text box would hold up the window.
class SeparationInputView : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    void largePaste(QString text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace kelvarn
