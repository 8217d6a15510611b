/*
 * Builds three counter buttons and an add button in one row; each card's click emits its card
 * number, and the current card is marked through a style property.
 */
#include "watchlist/WatchSummaryView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace kelvarn {

namespace {

struct CardSpec {
    const char16_t* label;
    const char* objectName;
    const char* tone;
};

// In display order; the card numbers are those the screen's filter uses.
constexpr CardSpec kCards[3] = {
    {u"当前域名总数", "watchCardTotal", "blue"},
    {u"已经到期域名", "watchCardExpired", "grey"},
    {u"30天到期域名", "watchCardExpiring", "red"},
};
// Lays the cards out as total, expiring, expired, while m_cards stays indexed by card number, so
// setCounts and setActiveCard need no mapping.
constexpr int kDisplayOrder[3] = {0, 2, 1};

// The card's label, a line break and a space, then the count and its unit.
QString cardText(int card, qint64 number) {
    return QString::fromUtf16(kCards[card].label) + QStringLiteral("\n ") +
           QString::number(number) + QStringLiteral(" 个");
}

} // namespace

WatchSummaryView::WatchSummaryView(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (const int card : kDisplayOrder) {
        auto* button = new QPushButton(cardText(card, 0), this);
        button->setObjectName(QString::fromLatin1(kCards[card].objectName));
        button->setProperty("tone", QString::fromLatin1(kCards[card].tone));
        button->setProperty("watchCard", true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(72);
        // card is captured by value, so each button reports its own number.
        connect(button, &QPushButton::clicked, this, [this, card] { Q_EMIT cardClicked(card); });
        m_cards[card] = button;
        layout->addWidget(button, 1);
    }
    auto* add = new QPushButton(QStringLiteral("添加关注"), this);
    add->setObjectName(QStringLiteral("watchAddButton"));
    add->setProperty("primary", true);
    add->setMinimumWidth(110);
    connect(add, &QPushButton::clicked, this, &WatchSummaryView::addClicked);
    layout->addWidget(add, 0, Qt::AlignVCenter);
    // The total card starts out as the current one.
    setActiveCard(0);
}

void WatchSummaryView::setCounts(const WatchCounts& counts) {
    m_cards[0]->setText(cardText(0, counts.total));
    m_cards[1]->setText(cardText(1, counts.expireCount));
    m_cards[2]->setText(cardText(2, counts.expirePreCount));
}

// Changing a dynamic property does not restyle a widget by itself; unpolish and polish make style
// sheet rules that match on active apply again.
void WatchSummaryView::setActiveCard(int card) {
    for (int i = 0; i < 3; ++i) {
        m_cards[i]->setProperty("active", i == card);
        m_cards[i]->style()->unpolish(m_cards[i]);
        m_cards[i]->style()->polish(m_cards[i]);
    }
}

} // namespace kelvarn
