#include "account/LoginPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvarn {

LoginPage::LoginPage(WorkspaceDatabase& startupDatabase, LoginSucceeded onLoginSuccess,
                     QWidget* parent)
    : QWidget(parent)
    , m_startupDatabase(startupDatabase)
    , m_onLoginSuccess(std::move(onLoginSuccess)) {
    setObjectName(QStringLiteral("loginPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("VelmoraQuarvo软件"), this), 0, Qt::AlignCenter);
}

} // namespace kelvarn
