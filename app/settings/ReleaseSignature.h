#pragma once

#include <QString>

#include <optional>

namespace kelvarn {

// Checks the Authenticode signature of a downloaded executable before anything runs it. Returns
// the reason for refusal, or nothing when the file carries a valid, trusted signature. Where the
// platform offers no such check, every file is refused: downloaded code never runs unchecked.
std::optional<QString> releaseSignatureProblem(const QString& executablePath);

} // namespace kelvarn
