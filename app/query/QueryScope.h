#pragma once

namespace kelvarn {

// Which rows a run works on: every row, or only the selected ones.
enum class QueryScope { All, OnlySelected };

} // namespace kelvarn
