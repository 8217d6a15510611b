// The feedback page: empty with its captcha, then filled in with uploaded pictures.
#include "ShellAccess.h"
#include "Tour.h"

#include "settings/FeedbackPage.h"
#include "ui/FileChoiceDialog.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace kelvarn::tour {

namespace {

// Opens the Feedback sub-page and waits until its captcha has finished loading, so both
// screenshots show the captcha picture.
FeedbackPage* openFeedback(Tour& tour) {
    auto* page = qobject_cast<FeedbackPage*>(openSettingsPage(tour, QStringLiteral("Feedback")));
    // qobject_cast gives null when the sub-page is missing or is another widget type.
    if (!page)
        throw TourFailure(QStringLiteral("the Feedback sub-page is no feedback page"));
    tour.waitUntil([page] { return !page->isCaptchaLoading(); },
                   QStringLiteral("the feedback captcha"));
    return page;
}

// A picture such as a user attaches: a window-like screenshot in the given tint, drawn here.
QString drawAttachment(const QTemporaryDir& folder, int index, QColor tint) {
    // A 640×400 window mock-up: a gradient from a light to a lighter shade of the tint, a 56-pixel
    // top bar in the full tint, five white bars and a darker circle.
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient wash(0, 0, 640, 400);
    wash.setColorAt(0, tint.lighter(170));
    wash.setColorAt(1, tint.lighter(120));
    painter.fillRect(image.rect(), wash);
    painter.fillRect(QRect(0, 0, 640, 56), tint);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int row = 0; row < 5; ++row)
        painter.drawRoundedRect(QRect(40, 96 + row * 56, 360 - row * 40, 28), 8, 8);
    painter.setBrush(tint.darker(110));
    painter.drawEllipse(QPoint(520, 230), 70, 70);
    // Painting is ended before the image is saved, so the file holds the finished drawing.
    painter.end();
    const QString path = folder.filePath(QStringLiteral("截图%1.png").arg(index));
    if (!image.save(path, "PNG"))
        throw TourFailure(QStringLiteral("cannot write ") + path);
    return path;
}

void attachPictures(Tour& tour, FeedbackPage* page) {
    // Static, so the folder and its pictures last until the program exits and stay readable while
    // uploads run; every call writes into the same folder.
    static QTemporaryDir folder;
    const QColor tints[] = {QColor(0x2C, 0x6D, 0xF4), QColor(0x00, 0xB4, 0x2A),
                            QColor(0xFF, 0x7D, 0x00)};
    for (int i = 0; i < 3; ++i) {
        const QString path = drawAttachment(folder, i + 1, tints[i]);
        // Each picture is given as the answer to the next file choice, and the loop waits for its
        // upload to end before the next click, so the answers cannot cross.
        answerFileChoicesWith([path](const FileChoice&) { return std::optional<QString>(path); });
        tour.click(QStringLiteral("feedbackAddPicture"));
        tour.waitUntil([page] { return !page->isAddingPicture(); },
                       QStringLiteral("the upload of picture %1").arg(i + 1));
    }
    // Resetting the answer keeps later file choices from being answered with the third picture's
    // path.
    answerFileChoicesWith({});
    tour.waitUntil(
        [page] {
            // Only tiles visible within the page count; hidden tiles with no pixmap do not hold
            // the wait.
            for (auto* tile : page->findChildren<QLabel*>(QStringLiteral("feedbackPicture"))) {
                if (tile->isVisibleTo(page) && tile->pixmap().isNull())
                    return false;
            }
            return true;
        },
        QStringLiteral("the picture thumbnails"));
}

const StepRegistration steps{
    {QStringLiteral("80-feedback.png"),
     [](Tour& tour) {
         // The first screenshot shows the page untouched; the returned page is not needed.
         openFeedback(tour);
     }},
    {QStringLiteral("81-feedback-pictures.png"),
     [](Tour& tour) {
         // Opened again so the page pointer is at hand for the picture uploads.
         FeedbackPage* page = openFeedback(tour);
         // Chinese text goes in whole: the test key events know only ASCII.
         tour.require<QLineEdit>(QStringLiteral("feedbackTitle"))
             ->setText(QStringLiteral("批量查询结果希望能按到期时间排序"));
         auto* content = tour.require<QPlainTextEdit>(QStringLiteral("feedbackContent"));
         content->setPlainText(QStringLiteral(
             "查询完成后，我经常需要先看快到期的域名。\n"
             "希望结果表格能按到期时间排序，并且导出时保留这个顺序。截图里是我现在的做法。"));
         attachPictures(tour, page);
         // The captcha answer is read from the console line that carries this label.
         tour.type(QStringLiteral("feedbackCaptcha"),
                   tour.consoleValue(QStringLiteral("反馈验证码:")));
         tour.settle();
     }},
};

} // namespace

} // namespace kelvarn::tour
