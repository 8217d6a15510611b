/*
 * Builds the watch-list filter bar and turns its widgets into a WatchFilter on request. Date
 * choices keep their text in DateChoice members that calendar pickers and clear buttons update,
 * length boxes accept only digits and step with arrows, and chosen suffixes come from a picker fed
 * by setSuffixesAvailable. The bar only emits searchRequested or keywordEntered; the screen then
 * calls filter() and adds the expiry and sort parts itself. reset and showExpiringUntil put the
 * widgets back into known states for the summary cards.
 */
#include "watchlist/WatchFilterView.h"

#include "watchlist/SuffixPickerDialog.h"
#include "watchlist/WatchDatePickerDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Upper end of the range the step arrows keep a length within; typed values are not capped by it.
constexpr int kLengthLimit = 50;

// A box's number, 0 when it holds none.
int numberIn(const QLineEdit* box) {
    // Empty text or text that does not parse as an int, such as a number too large for one, gives
    // 0, which means "no bound".
    bool ok = false;
    const int value = box->text().toInt(&ok);
    return ok ? value : 0;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The "role" property is there for style sheets to match filter labels.
    label->setProperty("role", QStringLiteral("filterLabel"));
    return label;
}

} // namespace

WatchFilterView::WatchFilterView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("watchFilterBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    m_dateField = new QComboBox(this);
    m_dateField->setObjectName(QStringLiteral("watchDateField"));
    // The item data 1 and 2 equal the WatchDateField values, and filter() casts it back directly.
    m_dateField->addItem(QStringLiteral("注册日期"), 1);
    m_dateField->addItem(QStringLiteral("过期日期"), 2);
    layout->addWidget(m_dateField);
    layout->addWidget(
        makeDateChoice(m_start, QStringLiteral("watchStartDate"), QStringLiteral("开始时间")));
    layout->addWidget(plainLabel(QStringLiteral("-"), this));
    layout->addWidget(
        makeDateChoice(m_end, QStringLiteral("watchEndDate"), QStringLiteral("结束时间")));

    m_keywordMode = new QComboBox(this);
    m_keywordMode->setObjectName(QStringLiteral("watchKeywordMode"));
    // Item data 1 to 3 equal the KeywordMode values in the same way.
    m_keywordMode->addItem(QStringLiteral("包含"), 1);
    m_keywordMode->addItem(QStringLiteral("开头"), 2);
    m_keywordMode->addItem(QStringLiteral("结尾"), 3);
    layout->addSpacing(6);
    layout->addWidget(m_keywordMode);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("watchKeyword"));
    m_keyword->setPlaceholderText(QStringLiteral("搜索关键词"));
    m_keyword->setMinimumWidth(120);
    // Enter in the keyword box asks for a load just as the search button does.
    connect(m_keyword, &QLineEdit::returnPressed, this, &WatchFilterView::keywordEntered);
    layout->addWidget(m_keyword, 1);

    layout->addSpacing(6);
    layout->addWidget(plainLabel(QStringLiteral("后缀"), this));
    m_suffixButton = new QPushButton(QStringLiteral("全部后缀"), this);
    m_suffixButton->setObjectName(QStringLiteral("watchSuffixButton"));
    connect(m_suffixButton, &QPushButton::clicked, this, &WatchFilterView::showSuffixChoice);
    layout->addWidget(m_suffixButton);

    layout->addSpacing(6);
    layout->addWidget(plainLabel(QStringLiteral("长度"), this));
    layout->addWidget(makeLengthBox(m_minLength, QStringLiteral("watchMinLength")));
    layout->addWidget(plainLabel(QStringLiteral("-"), this));
    layout->addWidget(makeLengthBox(m_maxLength, QStringLiteral("watchMaxLength")));

    auto* search = new QPushButton(QStringLiteral("搜索"), this);
    search->setObjectName(QStringLiteral("watchSearch"));
    search->setProperty("primary", true);
    search->setMinimumWidth(72);
    connect(search, &QPushButton::clicked, this, &WatchFilterView::searchRequested);
    layout->addSpacing(6);
    layout->addWidget(search);
}

QWidget* WatchFilterView::makeDateChoice(DateChoice& choice, const QString& name,
                                         const QString& label) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The label is kept so showDate can show it again once the value is cleared.
    choice.label = label;
    choice.button = new QPushButton(label, holder);
    choice.button->setObjectName(name);
    choice.button->setProperty("dateChoice", true);
    choice.button->setMinimumWidth(104);
    choice.clear = new QToolButton(holder);
    choice.clear->setObjectName(name + QStringLiteral("Clear"));
    choice.clear->setText(QStringLiteral("×"));
    choice.clear->setToolTip(QStringLiteral("清除"));
    choice.clear->setAutoRaise(true);
    row->addWidget(choice.button);
    row->addWidget(choice.clear);
    // The lambdas capture choice by reference; it is m_start or m_end, members that live as long
    // as the bar.
    connect(choice.clear, &QToolButton::clicked, this, [this, &choice] {
        choice.value.clear();
        showDate(choice);
    });
    connect(choice.button, &QPushButton::clicked, this, [this, &choice] {
        // A coroutine started in place; the QPointer is checked after the await because the bar
        // may be destroyed while the calendar is open, and a cancel leaves the value unchanged.
        [](QPointer<WatchFilterView> self, DateChoice* target) -> QCoro::Task<void> {
            const std::optional<QString> picked =
                co_await WatchDatePickerDialog::ask(self, target->value);
            if (!self || !picked)
                co_return;
            target->value = *picked;
            self->showDate(*target);
        }(this, &choice);
    });
    showDate(choice);
    return holder;
}

void WatchFilterView::showDate(DateChoice& choice) {
    // An empty value shows the placeholder label, sets "empty" for styling and hides the clear
    // button.
    choice.button->setText(choice.value.isEmpty() ? choice.label : choice.value);
    choice.button->setProperty("empty", choice.value.isEmpty());
    choice.clear->setVisible(!choice.value.isEmpty());
}

QWidget* WatchFilterView::makeLengthBox(QLineEdit*& box, const QString& name) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    box = new QLineEdit(holder);
    box->setObjectName(name);
    box->setFixedWidth(48);
    box->setAlignment(Qt::AlignCenter);
    // Only digits can be typed, so the box never holds a sign.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    QLineEdit* field = box;
    for (const auto& [suffix, text, step] : {std::tuple{QStringLiteral("Up"), u"▲", 1},
                                             std::tuple{QStringLiteral("Down"), u"▼", -1}}) {
        auto* arrow = new QToolButton(holder);
        arrow->setObjectName(name + suffix);
        arrow->setText(QString::fromUtf16(text));
        arrow->setProperty("stepArrow", true);
        arrow->setFixedSize(18, 16);
        // Steps from the box's number and clamps to 0..50: an empty box plus Up gives 1, 50 plus
        // Up stays 50, 0 plus Down stays 0.
        connect(arrow, &QToolButton::clicked, this, [field, step] {
            field->setText(QString::number(std::clamp(numberIn(field) + step, 0, kLengthLimit)));
        });
        arrows->addWidget(arrow);
    }
    row->addWidget(box);
    row->addLayout(arrows);
    return holder;
}

void WatchFilterView::showSuffixChoice() {
    // self is read before the first await, while the bar surely exists; after it, a destroyed bar
    // or a cancel leaves the choice untouched.
    [](QPointer<WatchFilterView> self) -> QCoro::Task<void> {
        const std::optional<QStringList> chosen = co_await SuffixPickerDialog::ask(
            self, self->m_suffixesAvailable, self->m_chosenSuffixes);
        if (!self || !chosen)
            co_return;
        self->m_chosenSuffixes = *chosen;
        // An empty choice means no suffix filter, so the button reads "全部后缀", otherwise the count,
        // e.g. "3 个后缀".
        self->m_suffixButton->setText(chosen->isEmpty() ? QStringLiteral("全部后缀")
                                                        : QString::number(chosen->size()) +
                                                              QStringLiteral(" 个后缀"));
    }(this);
}

WatchFilter WatchFilterView::filter() const {
    WatchFilter filter;
    // Converts the combo data back to the enums; expiry and sort fields stay at their defaults for
    // the screen to fill in.
    filter.dateField = static_cast<WatchDateField>(m_dateField->currentData().toInt());
    filter.startDate = m_start.value;
    filter.endDate = m_end.value;
    filter.keywords = m_keyword->text().trimmed();
    filter.keywordMode = static_cast<KeywordMode>(m_keywordMode->currentData().toInt());
    // Lengths are never below 0, and 0 leaves that bound off.
    filter.minLength = std::max(numberIn(m_minLength), 0);
    filter.maxLength = std::max(numberIn(m_maxLength), 0);
    filter.suffixes = m_chosenSuffixes;
    return filter;
}

void WatchFilterView::reset() {
    // Index 0 is registration date and, for the mode, "包含"; the date buttons must be redrawn by
    // hand because showDate is not tied to the value.
    m_dateField->setCurrentIndex(0);
    m_start.value.clear();
    m_end.value.clear();
    showDate(m_start);
    showDate(m_end);
    m_keywordMode->setCurrentIndex(0);
    m_keyword->clear();
    m_minLength->clear();
    m_maxLength->clear();
    m_chosenSuffixes.clear();
    m_suffixButton->setText(QStringLiteral("全部后缀"));
}

void WatchFilterView::showExpiringUntil(const QString& endDate) {
    // Index 1 is the expiry date; only the end date is set, and the start date keeps whatever it
    // held.
    m_dateField->setCurrentIndex(1);
    m_end.value = endDate;
    showDate(m_end);
}

void WatchFilterView::setSuffixesAvailable(QStringList suffixes) {
    m_suffixesAvailable = std::move(suffixes);
}

} // namespace kelvarn
