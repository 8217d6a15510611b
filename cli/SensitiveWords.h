#pragma once

#include <QCoro/QCoroTask>
#include <QStringView>

#include <functional>

namespace kelvarn::cli {

using SensitiveCheck = std::function<bool(QStringView)>;

// The sensitive-word check as the application has it after its start: the list kept in the
// shared database, else the packaged one. The backend is not asked.
QCoro::Task<SensitiveCheck> loadSensitiveCheck();

} // namespace kelvarn::cli
