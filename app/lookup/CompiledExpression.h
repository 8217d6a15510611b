#pragma once

#include <QRegularExpression>
#include <QString>

namespace kelvarn {

// An expression compiled at once rather than on its first match; for the patterns that are
// kept in statics and run on every reply.
QRegularExpression compiledExpression(const QString& pattern,
                                      QRegularExpression::PatternOptions options = {});

} // namespace kelvarn
