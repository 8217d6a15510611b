#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelvarn {

// The common frame of the small dialogs: a fixed width, a bold title row (with an optional
// icon), a wrapped message and a right-aligned row of buttons. Clicking outside never closes a
// window-modal dialog, so none of them needs more for that.
struct DialogFrame {
    QVBoxLayout* body;
    QHBoxLayout* buttons;
    QLabel* title;
    QLabel* message;

    static DialogFrame build(QDialog& dialog, const QString& objectName, int width);
    // A labelled button in the button row; objectName as given; primary or danger by role.
    static QPushButton* addButton(const DialogFrame& frame, QDialog& dialog, const QString& text,
                                  const QString& objectName, const char* role = nullptr);
};

} // namespace kelvarn
