/*
 * Builds the condition card as a grid: a title, four labelled rows and a run button, read back
 * later into a SeparationRequest. The category boxes are kept in order, so a box's index plus one
 * is its category number. The length bounds are plain ints changed by the minus and plus buttons
 * that makeBound creates. The checked suffix boxes and the custom field are joined into one
 * comma-separated string. setSeparating switches the button while a separation is under way.
 */
#include "separation/SeparationConditionsView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvarn {

namespace {

// The range the length steppers clamp to.
constexpr int kLengthFloor = 1;
constexpr int kLengthCeiling = 50;

// Right-aligned, with a minimum width, so the controls of every row line up in column 1.
QLabel* rowLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("separationRowLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(64);
    return label;
}

} // namespace

SeparationConditionsView::SeparationConditionsView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("separationConditions"));
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 14, 20, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    auto* title = new QLabel(QStringLiteral("分离条件设置"), this);
    title->setObjectName(QStringLiteral("separationCardTitle"));
    // The title spans both the label column and the control column.
    grid->addWidget(title, 0, 0, 1, 2);

    auto* categories = new QHBoxLayout;
    categories->setSpacing(18);
    const QStringList categoryLabels{QStringLiteral("纯数字"), QStringLiteral("纯字母"),
                                     QStringLiteral("杂米"), QStringLiteral("中文"),
                                     QStringLiteral("纯声母")};
    // The index plus one is used both in the objectName and in conditions(), tying the boxes to
    // NameCategory values 1 to 5, so the order of the labels must follow the enum.
    for (qsizetype i = 0; i < categoryLabels.size(); ++i) {
        auto* box = new QCheckBox(categoryLabels.at(i), this);
        box->setObjectName(QStringLiteral("separationCategory") + QString::number(i + 1));
        categories->addWidget(box);
        m_categories.append(box);
    }
    // The stretch keeps the boxes packed to the left.
    categories->addStretch(1);
    grid->addWidget(rowLabel(QStringLiteral("分类"), this), 1, 0);
    grid->addLayout(categories, 1, 1);

    m_exclude = new QLineEdit(this);
    m_exclude->setObjectName(QStringLiteral("separationExclude"));
    m_exclude->setPlaceholderText(QStringLiteral("可用，隔开"));
    m_exclude->setMaximumWidth(360);
    grid->addWidget(rowLabel(QStringLiteral("排除字符"), this), 2, 0);
    grid->addWidget(m_exclude, 2, 1);

    auto* lengths = new QHBoxLayout;
    lengths->setSpacing(10);
    // Each member is passed by reference, so the stepper's buttons write the new value straight
    // into m_minLength or m_maxLength.
    lengths->addWidget(makeBound(m_minLength, QStringLiteral("separationMinLength")));
    lengths->addWidget(new QLabel(QStringLiteral("-"), this));
    lengths->addWidget(makeBound(m_maxLength, QStringLiteral("separationMaxLength")));
    lengths->addStretch(1);
    grid->addWidget(rowLabel(QStringLiteral("长度"), this), 3, 0);
    grid->addLayout(lengths, 3, 1);

    auto* suffixes = new QHBoxLayout;
    suffixes->setSpacing(18);
    for (const char16_t* suffix :
         {u".com", u".cn", u".net", u".com.cn", u".net.cn", u".vip", u".xyz"}) {
        auto* box = new QCheckBox(QString::fromUtf16(suffix), this);
        // Every suffix box shares this one objectName.
        box->setObjectName(QStringLiteral("separationSuffix"));
        suffixes->addWidget(box);
        m_suffixes.append(box);
    }
    suffixes->addWidget(new QLabel(QStringLiteral("自定义"), this));
    m_customSuffix = new QLineEdit(this);
    m_customSuffix->setObjectName(QStringLiteral("separationCustomSuffix"));
    m_customSuffix->setPlaceholderText(QStringLiteral("多个用逗号分隔"));
    m_customSuffix->setMaximumWidth(200);
    suffixes->addWidget(m_customSuffix);
    suffixes->addStretch(1);
    grid->addWidget(rowLabel(QStringLiteral("后缀"), this), 4, 0);
    grid->addLayout(suffixes, 4, 1);

    m_run = new QPushButton(QStringLiteral("立即分离"), this);
    m_run->setObjectName(QStringLiteral("separationRun"));
    m_run->setProperty("primary", true);
    m_run->setMinimumWidth(120);
    // The click is forwarded straight to the runRequested signal; the owner starts the separation.
    connect(m_run, &QPushButton::clicked, this, &SeparationConditionsView::runRequested);
    grid->addWidget(m_run, 5, 1, Qt::AlignLeft);
    // Only the control column grows when the card widens.
    grid->setColumnStretch(1, 1);
}

// Returns a holder with minus, value label and plus. value must be a member of this, since the
// buttons' lambdas keep a reference to it.
QWidget* SeparationConditionsView::makeBound(int& value, const QString& name) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* minus = new QPushButton(QStringLiteral("−"), holder);
    minus->setObjectName(name + QStringLiteral("Minus"));
    auto* shown = new QLabel(QString::number(value), holder);
    shown->setObjectName(name);
    shown->setAlignment(Qt::AlignCenter);
    shown->setProperty("stepperValue", true);
    shown->setFixedSize(44, 32);
    auto* plus = new QPushButton(QStringLiteral("+"), holder);
    plus->setObjectName(name + QStringLiteral("Plus"));
    for (QPushButton* button : {minus, plus}) {
        button->setProperty("stepperButton", true);
        button->setFixedSize(32, 32);
    }
    const auto step = [&value, shown](int delta) {
        // Clamped to 1–50, so plus at 50 leaves 50 and minus at 1 leaves 1; the label is updated
        // from the clamped value.
        value = std::clamp(value + delta, kLengthFloor, kLengthCeiling);
        shown->setText(QString::number(value));
    };
    // With this as context, the connections end when the view is destroyed, and the reference
    // inside step goes with it.
    connect(minus, &QPushButton::clicked, this, [step] { step(-1); });
    connect(plus, &QPushButton::clicked, this, [step] { step(1); });
    row->addWidget(minus);
    row->addWidget(shown);
    row->addWidget(plus);
    return holder;
}

SeparationRequest SeparationConditionsView::conditions() const {
    SeparationRequest request;
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        // Checking the first and third boxes gives classTypes [1, 3].
        if (m_categories.at(i)->isChecked())
            request.classTypes.append(static_cast<int>(i + 1));
    }
    request.excludeChar = m_exclude->text();
    request.minLength = m_minLength;
    request.maxLength = m_maxLength;
    QStringList chosen;
    for (const QCheckBox* box : m_suffixes) {
        if (box->isChecked())
            chosen.append(box->text());
    }
    // With ".com" and ".cn" checked and the custom text "vip, top", the result is ".com,.cn,vip,
    // top". With no box checked it starts with a comma, which commaPieces drops as an empty piece.
    request.domainsTld = chosen.join(u',');
    if (!m_customSuffix->text().isEmpty())
        request.domainsTld += u',' + m_customSuffix->text();
    return request;
}

void SeparationConditionsView::setSeparating(bool separating) {
    // Disabled while running, so no second run can start until setSeparating(false).
    m_run->setEnabled(!separating);
    m_run->setText(separating ? QStringLiteral("分离中...") : QStringLiteral("立即分离"));
}

} // namespace kelvarn
