#pragma once

#include "watchlist/WatchFilter.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvarn {

// The filter bar: date field, start and end date (picked on a calendar), keyword mode and box,
// suffixes, name length and "搜索". Its choices take effect at the next load; Enter in the
// keyword box and "搜索" ask for one. objectNames: "watchDateField", "watchStartDate",
// "watchStartDateClear", "watchEndDate", "watchEndDateClear", "watchKeywordMode",
// "watchKeyword", "watchSuffixButton", "watchMinLength", "watchMaxLength" (each with "Up" and
// "Down" arrows: "watchMinLengthUp", …), "watchSearch".
class WatchFilterView : public QWidget {
    Q_OBJECT
public:
    explicit WatchFilterView(QWidget* parent = nullptr);

    // The bar's part of a filter: dates, keywords, lengths and suffixes.
    WatchFilter filter() const;
    // Back to the defaults: every box empty, registration date, "包含", all suffixes.
    void reset();
    // The expiring view: the expiry date up to endDate.
    void showExpiringUntil(const QString& endDate);
    void setSuffixesAvailable(QStringList suffixes);

Q_SIGNALS:
    void searchRequested(); // "搜索"
    void keywordEntered();  // Enter in the keyword box

private:
    struct DateChoice {
        QPushButton* button;
        QToolButton* clear;
        QString label;
        QString value;
    };
    QWidget* makeDateChoice(DateChoice& choice, const QString& name, const QString& label);
    void showDate(DateChoice& choice);
    QWidget* makeLengthBox(QLineEdit*& box, const QString& name);
    void showSuffixChoice();

    QComboBox* m_dateField = nullptr;
    DateChoice m_start{};
    DateChoice m_end{};
    QComboBox* m_keywordMode = nullptr;
    QLineEdit* m_keyword = nullptr;
    QPushButton* m_suffixButton = nullptr;
    QLineEdit* m_minLength = nullptr;
    QLineEdit* m_maxLength = nullptr;
    QStringList m_suffixesAvailable;
    QStringList m_chosenSuffixes;
};

} // namespace kelvarn
