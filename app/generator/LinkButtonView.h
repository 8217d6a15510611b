#pragma once

#include <QPushButton>

namespace kelvarn {

// A button drawn as a link (the style sheet's [link="true"]), with a hand cursor.
class LinkButtonView : public QPushButton {
    Q_OBJECT
public:
    LinkButtonView(const QString& text, const QString& objectName, QWidget* parent);
};

} // namespace kelvarn
