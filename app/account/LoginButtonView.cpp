/*
 * A primary push button that swaps its label for a centred spinner while busy, keeping the label
 * so it can be restored afterwards.
 */
#include "account/LoginButtonView.h"

#include "ui/BusySpinner.h"

namespace kelvarn {

LoginButtonView::LoginButtonView(const QString& label, const QString& objectName, QWidget* parent)
    : QPushButton(label, parent)
    , m_label(label)
    , m_spinner(new BusySpinner(18, Qt::white, this)) {
    setObjectName(objectName);
    setProperty("primary", true);
    setProperty("size", QStringLiteral("large"));
    setAutoDefault(false);
    m_spinner->hide();
}

void LoginButtonView::setBusy(bool busy) {
    m_busy = busy;
    setText(busy ? QString() : m_label);
    m_spinner->setVisible(busy);
}

void LoginButtonView::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    const QSize spinner = m_spinner->sizeHint();
    // The spinner is re-centred on each resize. A 300×44 button with an 18×18 spinner hint puts
    // the spinner at (140, 12), because rect().center() is (149, 21).
    m_spinner->setGeometry(
        QRect(rect().center() - QPoint(spinner.width() / 2, spinner.height() / 2), spinner));
}

} // namespace kelvarn
