#pragma once

#include <QPixmap>
#include <QWidget>

namespace kelvarn {

// The head of the feedback page: the invitation in bold and the two paragraphs about how
// feedback is handled, over the soft background picture "setting-back", which fills the block
// whatever its width. objectNames: "feedbackHeader", "feedbackHeaderTitle".
class FeedbackHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackHeaderView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
};

} // namespace kelvarn
