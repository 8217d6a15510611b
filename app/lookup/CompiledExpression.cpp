/*
 * Builds the expression and calls optimize(), so its pattern is compiled now rather than on the
 * first match.
 */
#include "lookup/CompiledExpression.h"

namespace kelvarn {

QRegularExpression compiledExpression(const QString& pattern,
                                      QRegularExpression::PatternOptions options) {
    QRegularExpression expression(pattern, options);
    expression.optimize();
    return expression;
}

} // namespace kelvarn
