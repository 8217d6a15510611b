#pragma once

#include <QStringList>

namespace kelvarn {

// The words of a dictionary being edited, shown 2,000 at a time. The text of the page on screen
// is merged back before a page change and before saving: its words replace the words of that
// page (or are appended when the page starts past the end).
class DictionaryWordPages {
public:
    static constexpr int kPageWords = 2000;

    explicit DictionaryWordPages(QStringList words = {});

    const QStringList& words() const { return words_; }
    int page() const { return page_; }
    int pageCount() const;
    bool needsPaging() const { return words_.size() > kPageWords; }
    // The words of the current page, one per line.
    QString pageText() const;
    // "第 1 / 3 页，共 4500 条"
    QString pagingLine() const;

    void mergeBack(const QString& pageText);
    void setPage(int page); // kept within the page count

private:
    QStringList words_;
    int page_ = 0;
};

} // namespace kelvarn
