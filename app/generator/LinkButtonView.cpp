/*
 * Names the button and sets the link property that the style sheet matches on.
 */
#include "generator/LinkButtonView.h"

namespace kelvarn {

LinkButtonView::LinkButtonView(const QString& text, const QString& objectName, QWidget* parent)
    : QPushButton(text, parent) {
    setObjectName(objectName);
    setProperty("link", true);
    setCursor(Qt::PointingHandCursor);
}

} // namespace kelvarn
