/*
 * Opens the shared database, loads the word filter, then returns a check that calls
 * containsSensitiveWord on each text.
 */
#include "SensitiveWords.h"

#include "settings/SensitiveWordFilter.h"
#include "storage/SharedDatabase.h"

namespace kelvarn::cli {

QCoro::Task<SensitiveCheck> loadSensitiveCheck() {
    co_await SharedDatabase::open();
    co_await SensitiveWordFilter::instance().load();
    co_return [](QStringView text) {
        return containsSensitiveWord(text);
    };
}

} // namespace kelvarn::cli
