#pragma once

#include "Tour.h"

namespace kelvarn::tour {

// Shows page `page` of the signed-in home shell, as a click on its navigation item would.
void openShellPage(Tour& tour, int page);

} // namespace kelvarn::tour
