#pragma once

#include <QCoro/QCoroTask>

#include <optional>

class QDialog;

namespace kelvarn {

// Opens dialog window-modal (never exec()) and resumes with its result code once it finishes;
// nothing when the dialog was destroyed first, e.g. because its window closed. Callers guard
// their own widgets with a QPointer after the wait as well.
QCoro::Task<std::optional<int>> openAndAwait(QDialog& dialog);

} // namespace kelvarn
