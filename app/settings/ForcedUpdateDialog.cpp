/*
 * Builds the must-update dialog on ReleaseUpdateDialog. It has a single update button, and the
 * same failure text is given both to the base dialog and to statusText.
 */
#include "settings/ForcedUpdateDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kelvarn {

namespace {

const QString kFailureText = QStringLiteral("更新失败，请尝试手动下载");

} // namespace

// The "forcedUpdate" prefix is what childName builds the objectNames from, such as
// "forcedUpdateButton".
ForcedUpdateDialog::ForcedUpdateDialog(QWidget* parent, const UpdateCheckResult& release)
    : ReleaseUpdateDialog(parent, {QStringLiteral("forcedUpdate"), 60, 30, kFailureText},
                          release.url, release.version, release.content) {
    title()->setText(QStringLiteral("发现新版本 ") + release.version +
                     QStringLiteral(" (必须更新)"));
    title()->setProperty("role", QStringLiteral("title"));

    auto* button = new QPushButton(QStringLiteral("立即更新并重启"), this);
    button->setObjectName(childName("Button"));
    button->setProperty("primary", true);
    button->setDefault(true);
    button->setMinimumHeight(38);
    buttonRow()->addWidget(button);
    // Registering the button hands it to the base dialog, which manages it while a download runs.
    addUpdateButton(button);
    connect(button, &QPushButton::clicked, this, &ForcedUpdateDialog::startUpdate);
    // Sizes the dialog after the title and button row are filled in.
    adjustSize();
}

QString ForcedUpdateDialog::statusText(double progress, bool failed) {
    // Passes kFailureText so that a failed status shows the same words as the dialog's own failure
    // text.
    return ReleaseUpdateDialog::statusText(progress, failed, kFailureText);
}

} // namespace kelvarn
