#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QWidget;

namespace kelvarn {

// What sets the two update dialogs apart.
struct ReleaseUpdateLook {
    QString namePrefix;  // objectNames: prefix + "Dialog", "Title", "Notes", "Status", …
    int widthPercent;    // of the window's width
    int innerMargin;     // around everything below the header picture
    QString failureText; // the red status line after a failure
};

// The part both update dialogs share: the update picture as a rounded header carrying the title,
// the release notes under "更新内容", and, once an update runs or has failed, a status line and a
// progress bar (8 high; red and empty after a failure) that follow the process-wide Updater. The
// dialog re-draws on every progress step and never waits for the download itself, so the window
// keeps drawing. Subclasses add the title text and their buttons.
class ReleaseUpdateDialog : public QDialog {
    Q_OBJECT
public:
    // The status line for a progress value (0…1) or a failure.
    static QString statusText(double progress, bool failed, const QString& failureText);

protected:
    ReleaseUpdateDialog(QWidget* parent, ReleaseUpdateLook look, QString url, QString version,
                        const QString& notes);

    // The label on the header picture; its text is the subclass's.
    QLabel* title() const { return m_title; }
    // The row at the bottom where the subclass puts its buttons.
    QHBoxLayout* buttonRow() const { return m_buttons; }
    QString childName(const char* part) const;
    // Clears a shown failure and runs the update; the result shows through the Updater's signals.
    void startUpdate();
    // A button that starts the update; disabled while an update runs.
    void addUpdateButton(QWidget* button);

    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const;
    void redraw();

    ReleaseUpdateLook m_look;
    QString m_url;
    QString m_version;
    bool m_failed = false;
    QLabel* m_title;
    QWidget* m_notesBox;
    QLabel* m_status;
    QProgressBar* m_progress;
    QHBoxLayout* m_buttons;
    QList<QWidget*> m_updateButtons;
};

} // namespace kelvarn
