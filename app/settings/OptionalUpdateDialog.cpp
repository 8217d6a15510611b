/*
 * Builds the optional-update dialog on ReleaseUpdateDialog with a "later" button and an update
 * button. When the release has no description, notesOf supplies the notes text.
 */
#include "settings/OptionalUpdateDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kelvarn {

// notesOf runs before the base dialog is built, so the notes passed to it are never empty.
OptionalUpdateDialog::OptionalUpdateDialog(QWidget* parent, const ReleaseInfo& release)
    : ReleaseUpdateDialog(
          parent, {QStringLiteral("optionalUpdate"), 40, 40, QStringLiteral("下载失败，请重试")},
          release.verUrl, release.verName, notesOf(release)) {
    // Rich text is what makes the bold product name and the &nbsp; joins take effect.
    title()->setTextFormat(Qt::RichText);
    // "for Windows" and the version stay together when the line has to wrap.
    title()->setText(QStringLiteral("<b>VelmoraQuarvo软件</b> for&nbsp;Windows&nbsp;") +
                     release.verName.toHtmlEscaped());

    auto* later = new QPushButton(QStringLiteral("稍后再说"), this);
    later->setObjectName(childName("Later"));
    later->setMinimumHeight(38);
    auto* update = new QPushButton(QStringLiteral("立即更新"), this);
    update->setObjectName(childName("Button"));
    update->setProperty("primary", true);
    update->setDefault(true);
    update->setMinimumHeight(38);
    buttonRow()->addWidget(later, 1);
    // Both buttons get stretch 1, so they share the row equally.
    buttonRow()->addWidget(update, 1);
    addUpdateButton(update);
    // "稍后再说" only rejects the dialog. It starts no download.
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    connect(update, &QPushButton::clicked, this, &OptionalUpdateDialog::startUpdate);
    adjustSize();
}

QString OptionalUpdateDialog::notesOf(const ReleaseInfo& release) {
    // An empty verDesc gets the default notes. Any other text is used as it is.
    return release.verDesc.isEmpty() ? QStringLiteral("修复已知问题，优化用户体验")
                                     : release.verDesc;
}

} // namespace kelvarn
