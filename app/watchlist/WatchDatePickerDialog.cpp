/*
 * Shows a month calendar in a window-modal dialog that closes itself, and returns the clicked day
 * as yyyy-MM-dd text through the ask coroutine. ask opens the dialog at the current value or
 * today, records the selected date when it is accepted, and yields nothing when it is cancelled.
 */
#include "watchlist/WatchDatePickerDialog.h"

#include "ui/DialogAwait.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

WatchDatePickerDialog::WatchDatePickerDialog(QWidget* parent, QDate start)
    : QDialog(parent) {
    setObjectName(QStringLiteral("watchDatePicker"));
    setWindowModality(Qt::WindowModal);
    // Deleted on close, so ask must not touch the dialog after the await.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("watchDatePickerCalendar"));
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(QDate(1990, 1, 1), QDate(2100, 1, 1));
    m_calendar->setSelectedDate(start);
    layout->addWidget(m_calendar);
    // Both a single click and activation (Enter or a double click) accept, so no OK button is
    // needed.
    connect(m_calendar, &QCalendarWidget::clicked, this, &QDialog::accept);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    setFocusProxy(m_calendar);
}

QCoro::Task<std::optional<QString>> WatchDatePickerDialog::ask(QWidget* parent, QString current) {
    QDate start = QDate::fromString(current, kDateFormat);
    // Empty or malformed text opens the calendar on today instead.
    if (!start.isValid())
        start = QDate::currentDate();
    QPointer<WatchDatePickerDialog> dialog = new WatchDatePickerDialog(parent, start);
    // The dialog deletes itself on close, after finished: read the date while it is there.
    std::optional<QString> picked;
    // Runs on accept, before the dialog deletes itself, so the date is copied out while the
    // calendar still exists.
    connect(dialog, &QDialog::accepted, dialog, [&picked, dialog] {
        picked = dialog->m_calendar->selectedDate().toString(kDateFormat);
    });
    dialog->m_calendar->setFocus();
    const std::optional<int> code = co_await openAndAwait(*dialog);
    // Anything other than Accepted, including an empty code, counts as a cancel.
    if (code != QDialog::Accepted)
        co_return std::nullopt;
    co_return picked;
}

} // namespace kelvarn
