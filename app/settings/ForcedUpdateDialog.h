#pragma once

#include "settings/ReleaseUpdateDialog.h"
#include "settings/UpdateCheck.h"

namespace kelvarn {

// The dialog of a release that must be installed before the next login: the version on the update
// picture, the release notes below it, and "立即更新并重启", after which it follows the updater's
// download (red after a failure, when the button may be pressed again).
// objectNames: "forcedUpdateDialog", "forcedUpdateTitle", "forcedUpdateNotes",
// "forcedUpdateStatus", "forcedUpdateProgress", "forcedUpdateButton".
class ForcedUpdateDialog : public ReleaseUpdateDialog {
    Q_OBJECT
public:
    ForcedUpdateDialog(QWidget* parent, const UpdateCheckResult& release);

    // The status line for a progress value.
    static QString statusText(double progress, bool failed);
};

} // namespace kelvarn
