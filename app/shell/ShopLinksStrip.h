#pragma once

#include <QWidget>

namespace kelvarn {

// The strip under the pages with the links to the maker's web shop, opened in the system
// browser. objectName "bottomLinks"; the links "linkRegister", "linkMarket", "linkBackorder".
class ShopLinksStrip : public QWidget {
    Q_OBJECT
public:
    explicit ShopLinksStrip(QWidget* parent = nullptr);
};

} // namespace kelvarn
