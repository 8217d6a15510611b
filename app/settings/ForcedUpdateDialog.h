#pragma once

#include "settings/UpdateCheck.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kelvarn {

// The dialog of a release that must be installed before the next login: the version on the update
// picture, the release notes below it, and "立即更新并重启", after which it follows the updater's
// download with a status line and a progress bar (red after a failure, when the button may be
// pressed again). It never waits for the download itself, so the window keeps drawing.
// objectNames: "forcedUpdateDialog", "forcedUpdateTitle", "forcedUpdateNotes",
// "forcedUpdateStatus", "forcedUpdateProgress", "forcedUpdateButton".
class ForcedUpdateDialog : public QDialog {
    Q_OBJECT
public:
    ForcedUpdateDialog(QWidget* parent, UpdateCheckResult release);

    // The status line for a progress value; empty while the notes show instead.
    static QString statusText(double progress, bool failed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const;
    void startUpdate();
    void redraw();

    UpdateCheckResult m_release;
    bool m_failed = false;
    QWidget* m_notesBox;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_button;
};

} // namespace kelvarn
