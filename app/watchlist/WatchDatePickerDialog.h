#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;

namespace kelvarn {

// A month calendar in the application's (Chinese) locale, from 1990-01-01 to 2100-01-01. A click
// on a day picks it; Esc cancels. objectNames: "watchDatePicker", "watchDatePickerCalendar".
class WatchDatePickerDialog : public QDialog {
    Q_OBJECT
public:
    WatchDatePickerDialog(QWidget* parent, QDate start);

    // The picked day as yyyy-MM-dd, starting at current when it is such a date (else today).
    static QCoro::Task<std::optional<QString>> ask(QWidget* parent, QString current);

    QCalendarWidget* calendar() const { return m_calendar; }

private:
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace kelvarn
