/*
 * Builds an overlay that covers its parent: a centered spinner, status and detail labels, and
 * optional buttons, all between two stretches. cover matches the parent's rect and raises the
 * panel before showing it. An event filter on the parent keeps the size in step with every later
 * resize.
 */
#include "generator/BusyPanelView.h"

#include "ui/BusySpinner.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarn {

BusyPanelView::BusyPanelView(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_status(new QLabel(this))
    , m_detail(new QLabel(this)) {
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(new BusySpinner(28, Theme::primary, this), 0, Qt::AlignHCenter);
    m_status->setObjectName(name + QStringLiteral("Status"));
    m_detail->setObjectName(name + QStringLiteral("Detail"));
    m_detail->setProperty("role", QStringLiteral("hint"));
    for (QLabel* label : {m_status, m_detail}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    // parent is dereferenced here, so it must not be null. The filter keeps the geometry matched
    // while the panel is shown.
    parent->installEventFilter(this);
    hide();
}

void BusyPanelView::setTexts(const QString& status, const QString& detail) {
    m_status->setText(status);
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

QPushButton* BusyPanelView::addButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The button goes in before the last item, the bottom stretch, so it stays inside the centered
    // block below the labels.
    layout->insertWidget(layout->count() - 1, button, 0, Qt::AlignHCenter);
    return button;
}

void BusyPanelView::cover(bool shown) {
    if (shown) {
        setGeometry(parentWidget()->rect());
        // Raising keeps siblings created after the panel from drawing over it.
        raise();
    }
    setVisible(shown);
}

bool BusyPanelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvarn
