#pragma once

#include "watchlist/WatchCounts.h"

#include <QWidget>

class QPushButton;

namespace kelvarn {

// The three counter cards and the button "添加关注". A card click reports the card: 0 total,
// 1 expired, 2 expiring within 30 days. objectNames: "watchCardTotal", "watchCardExpired",
// "watchCardExpiring" (their property "active" marks the current card), "watchAddButton".
class WatchSummaryView : public QWidget {
    Q_OBJECT
public:
    explicit WatchSummaryView(QWidget* parent = nullptr);

    void setCounts(const WatchCounts& counts);
    void setActiveCard(int card);

Q_SIGNALS:
    void cardClicked(int card);
    void addClicked();

private:
    QPushButton* m_cards[3] = {};
};

} // namespace kelvarn
