#pragma once

#include "settings/ReleaseUpdateDialog.h"
#include "settings/UpdateCheck.h"

namespace kelvarn {

// The dialog of "检查更新" when a newer release is offered: "VelmoraQuarvo软件 for Windows" and
// the version on the update picture, the release notes, "稍后再说" and "立即更新", after which it
// follows the updater's download ("下载失败，请重试" in red after a failure, when the button may
// be pressed again). objectNames: "optionalUpdateDialog", "optionalUpdateTitle",
// "optionalUpdateNotes", "optionalUpdateStatus", "optionalUpdateProgress", "optionalUpdateLater",
// "optionalUpdateButton".
class OptionalUpdateDialog : public ReleaseUpdateDialog {
    Q_OBJECT
public:
    OptionalUpdateDialog(QWidget* parent, const ReleaseInfo& release);

    static QString notesOf(const ReleaseInfo& release);
};

} // namespace kelvarn
