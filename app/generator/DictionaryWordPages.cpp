/*
 * Keeps the full word list and a current page index: pageText and pagingLine read a 2,000-word
 * slice, mergeBack splices the edited slice back in, and setPage clamps the index into range.
 */
#include "generator/DictionaryWordPages.h"

#include "generator/DictionaryRow.h"

#include <algorithm>

namespace kelvarn {

DictionaryWordPages::DictionaryWordPages(QStringList words)
    : words_(std::move(words)) {}

int DictionaryWordPages::pageCount() const {
    // Ceiling division with a floor of 1: 4,500 words give 3 pages, and an empty list still gives
    // 1.
    return words_.isEmpty() ? 1 : int((words_.size() + kPageWords - 1) / kPageWords);
}

QString DictionaryWordPages::pageText() const {
    const qsizetype first = qsizetype(page_) * kPageWords;
    return first < words_.size() ? words_.mid(first, kPageWords).join(u'\n') : QString();
}

QString DictionaryWordPages::pagingLine() const {
    return QStringLiteral("第 ") + QString::number(page_ + 1) + QStringLiteral(" / ") +
           QString::number(pageCount()) + QStringLiteral(" 页，共 ") +
           QString::number(words_.size()) + QStringLiteral(" 条");
}

void DictionaryWordPages::mergeBack(const QString& pageText) {
    const QStringList edited = dictionaryWords(pageText);
    const qsizetype first = qsizetype(page_) * kPageWords;
    if (first < words_.size()) {
        // The last page may be short: with 4,500 words on page 2, first is 4,000 and only 500
        // words are replaced.
        const qsizetype replaced = std::min<qsizetype>(kPageWords, words_.size() - first);
        words_ = words_.mid(0, first) + edited + words_.mid(first + replaced);
    } else {
        words_ += edited;
    }
    // Clamps the page again because the edit may have made the list shorter.
    setPage(page_);
}

void DictionaryWordPages::setPage(int page) {
    page_ = std::clamp(page, 0, pageCount() - 1);
}

} // namespace kelvarn
