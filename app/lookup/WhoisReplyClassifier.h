#pragma once

#include <QString>

namespace kelvarn {

// The RegStatus code a WHOIS reply means for a domain under suffix: a registration date wins,
// then fixed phrases of the registries (not found, reserved, under audit, rate limits);
// anything else counts as a failed lookup.
int classifyWhoisReply(const QString& reply, const QString& suffix);

// The same, for a reader that has already taken the registration date from reply (empty when
// the reply has none), so the expression does not run twice.
int classifyWhoisReply(const QString& reply, const QString& suffix, const QString& regDate);

} // namespace kelvarn
