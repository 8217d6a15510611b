#pragma once

#include "watchlist/WatchCounts.h"

#include <QCoro/QCoroTask>
#include <QDialog>

namespace kelvarn {

// Tells the user, when the shell opens, how many followed domains have expired or expire within
// 30 days. objectNames: "expiryReminder", "reminderExpired" (red line), "reminderExpiring" (grey
// line), "reminderAdvice", "reminderLater", "reminderView".
class ExpiryReminderDialog : public QDialog {
    Q_OBJECT
public:
    ExpiryReminderDialog(QWidget* parent, const ReminderCounts& counts);

    // True when the user asked to see the entries now ("立即查看").
    static QCoro::Task<bool> ask(QWidget* parent, ReminderCounts counts);
};

} // namespace kelvarn
