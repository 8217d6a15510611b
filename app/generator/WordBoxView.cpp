/*
 * A plain-text word box under a header of link buttons. Copy, paste and clear act on the box
 * directly through the system clipboard, while import is only forwarded as a signal for the owner
 * to handle. The copy, paste and clear links sit in one container, which resizeEvent hides when
 * the view is narrow.
 */
#include "generator/WordBoxView.h"
#include "generator/LinkButtonView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Compared with the whole view's width on every resize.
constexpr int kLinksMinWidth = 100;

} // namespace

WordBoxView::WordBoxView(const QString& name, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_box(new QPlainTextEdit(this))
    , m_links(new QWidget(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // Import is placed outside m_links, so it stays visible at any width.
    auto* import =
        new LinkButtonView(QStringLiteral("导入字典"), name + QStringLiteral("Import"), this);
    header->addWidget(import);
    header->addStretch();
    auto* links = new QHBoxLayout(m_links);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(8);
    auto* copy = new LinkButtonView(QStringLiteral("复制"), name + QStringLiteral("Copy"), m_links);
    auto* paste =
        new LinkButtonView(QStringLiteral("粘贴"), name + QStringLiteral("Paste"), m_links);
    auto* clear =
        new LinkButtonView(QStringLiteral("清空"), name + QStringLiteral("Clear"), m_links);
    links->addWidget(copy);
    links->addWidget(paste);
    links->addWidget(clear);
    header->addWidget(m_links);
    layout->addLayout(header);

    m_box->setObjectName(name + QStringLiteral("Box"));
    m_box->setPlaceholderText(hint);
    m_box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Stretch factor 1 gives the box all the spare height below the header.
    layout->addWidget(m_box, 1);

    connect(import, &QPushButton::clicked, this, &WordBoxView::importDictionaryClicked);
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_box->toPlainText()); });
    // An empty clipboard leaves the box untouched; otherwise the clipboard text replaces the whole
    // box rather than being inserted at the cursor.
    connect(paste, &QPushButton::clicked, this, [this] {
        const QString pasted = QGuiApplication::clipboard()->text();
        if (!pasted.isEmpty())
            m_box->setPlainText(pasted);
    });
    // cleared is emitted only for this link, not when setText empties the box.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_box->clear();
        Q_EMIT cleared();
    });
}

QString WordBoxView::text() const {
    return m_box->toPlainText();
}

void WordBoxView::setText(const QString& text) {
    m_box->setPlainText(text);
}

void WordBoxView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The three links are hidden as one by toggling their container.
    m_links->setVisible(event->size().width() >= kLinksMinWidth);
}

} // namespace kelvarn
