#pragma once

#include <QtGlobal>

namespace kelvarn::fakes {

// A loopback port with nobody listening: one a server had a moment ago and gave back.
quint16 closedLoopbackPort();

} // namespace kelvarn::fakes
