/*
 * Builds a placeholder page with one centred hint label; the returned widget belongs to parent
 * when one is given, otherwise to the caller.
 */
#include "shell/UnderConstruction.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace kelvarn {

QWidget* makeUnderConstructionPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("underConstruction"));
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(QStringLiteral("页面建设中"), page);
    text->setObjectName(QStringLiteral("underConstructionText"));
    text->setProperty("role", QStringLiteral("hint"));
    layout->addWidget(text, 0, Qt::AlignCenter);
    return page;
}

} // namespace kelvarn
