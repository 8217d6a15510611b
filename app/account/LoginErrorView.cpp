/*
 * Shows a plain-text message in a label, re-wrapped to the label's current width on every message
 * change and resize. It is cut to a fixed number of lines, and the full text goes in a tooltip
 * only when it was cut.
 */
#include "account/LoginErrorView.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace kelvarn {

namespace {

// text broken into lines of at most width; past maxLines the rest is cut with an ellipsis.
QString elidedToLines(const QString& text, const QFont& font, int width, int maxLines) {
    QString flowing = text;
    // Turning newlines into line separators makes QTextLayout break there as well as at the width.
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            QString rest = flowing.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(flowing.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

LoginErrorView::LoginErrorView(const QString& objectName, QWidget* parent)
    : QLabel(parent) {
    setObjectName(objectName);
    setProperty("role", QStringLiteral("error"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setVisible(false);
}

void LoginErrorView::setMessage(const QString& message) {
    m_message = message;
    setVisible(!message.isEmpty());
    relayout();
}

void LoginErrorView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    relayout();
}

void LoginErrorView::relayout() {
    // The width is kept at least 1, so a label that is not yet laid out still yields lines.
    const QString shown =
        elidedToLines(m_message, font(), qMax(1, contentsRect().width()), kMaxLines);
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_message ? QString() : m_message);
}

} // namespace kelvarn
