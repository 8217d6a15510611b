#include "shell/HomeShell.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvarn {

HomeShell::HomeShell(WorkspaceDatabase& database, QString displayName,
                     std::function<void()> onBackToLogin, QWidget* parent)
    : QWidget(parent)
    , m_database(database)
    , m_displayName(std::move(displayName))
    , m_onBackToLogin(std::move(onBackToLogin)) {
    setObjectName(QStringLiteral("homeShell"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("您好，") + m_displayName, this), 0,
                      Qt::AlignCenter);
}

} // namespace kelvarn
