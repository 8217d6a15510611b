#include "ui/NumberStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <optional>

namespace kelvarn {

namespace {

// The whole number a text spells, or nothing. Numbers too long for an integer still count: they
// clamp to the end of the range like any other number beyond it.
std::optional<long long> wholeNumber(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == QLatin1String("-");
    bool fits = false;
    const long long magnitude = match.captured(2).toLongLong(&fits);
    if (!fits)
        return negative ? std::numeric_limits<long long>::min()
                        : std::numeric_limits<long long>::max();
    return negative ? -magnitude : magnitude;
}

QToolButton* arrowButton(Qt::ArrowType arrow, const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

NumberStepper::NumberStepper(const QString& label, int minimum, int maximum, int step,
                             QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(qMax(minimum, maximum))
    , m_step(step)
    , m_value(minimum)
    , m_label(new QLabel(label, this))
    , m_field(new QLineEdit(QString::number(minimum), this))
    , m_up(arrowButton(Qt::UpArrow, QStringLiteral("stepperUp"), this))
    , m_down(arrowButton(Qt::DownArrow, QStringLiteral("stepperDown"), this)) {
    m_label->setObjectName(QStringLiteral("stepperLabel"));
    m_field->setObjectName(QStringLiteral("stepperField"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setFixedSize(56, 32);
    m_up->setFixedSize(20, 16);
    m_down->setFixedSize(20, 16);
    m_field->installEventFilter(this);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addSpacing(8);
    layout->addWidget(m_field);
    layout->addLayout(arrows);

    // Keys that would not leave a whole number (or its start: nothing, a sign) are refused, the
    // way a validator refuses them, so the text and the cursor stay as they were.
    m_field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*[+-]?\\d*\\s*")), m_field));
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<long long> typed = wholeNumber(text))
            setValue(static_cast<int>(std::clamp<long long>(*typed, m_minimum, m_maximum)));
    });
    // An emptied box waits for the next digit; leaving it shows the value again.
    connect(m_field, &QLineEdit::editingFinished, this,
            [this] { m_field->setText(QString::number(m_value)); });
    connect(m_up, &QToolButton::clicked, this, [this] { setValue(m_value + m_step); });
    connect(m_down, &QToolButton::clicked, this, [this] { setValue(m_value - m_step); });
}

void NumberStepper::setValue(int value) {
    const int clamped = std::clamp(value, m_minimum, m_maximum);
    // The box always shows the value taken, so "99" in a box up to 30 reads "30" at once.
    const QString shown = QString::number(clamped);
    if (m_field->text() != shown)
        m_field->setText(shown);
    if (clamped == m_value)
        return;
    m_value = clamped;
    Q_EMIT valueChanged(m_value);
}

bool NumberStepper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        // Turning the wheel away from the user steps up; towards the user, or sideways, down.
        // An event without any movement (the end of a touchpad gesture) changes nothing.
        if (delta.y() > 0)
            setValue(m_value + m_step);
        else if (!delta.isNull())
            setValue(m_value - m_step);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvarn
