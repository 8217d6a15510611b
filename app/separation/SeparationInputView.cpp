/*
 * Diverts a paste whose text holds more newlines than kPreviewLines into the largePaste signal
 * instead of the box; other pastes insert normally.
 */
#include "separation/SeparationInputView.h"

#include "separation/SeparationInput.h"

#include <QMimeData>

namespace kelvarn {

void SeparationInputView::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        QString text = source->text();
        if (text.count(u'\n') > kPreviewLines) {
            Q_EMIT largePaste(std::move(text));
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace kelvarn
