#pragma once

class QWidget;

namespace kelvarn {

// The stand-in for a page whose screen is not there yet: the centred text "页面建设中".
// objectName "underConstruction".
QWidget* makeUnderConstructionPage(QWidget* parent);

} // namespace kelvarn
