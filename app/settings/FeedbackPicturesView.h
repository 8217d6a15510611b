#pragma once

#include "settings/FeedbackPictures.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;

namespace kelvarn {

// The "图片" row of the feedback form: an 80×80 thumbnail per chosen picture with a red close
// mark in its corner (a spinner over it while its upload runs), then, while fewer than five are
// chosen, the add tile. Thumbnails are read and scaled off the user-interface thread.
// objectNames: "feedbackPicture" (one per picture, property "ticket"), "feedbackPictureRemove",
// "feedbackPictureUploading", "feedbackAddPicture"; tiles without a picture are hidden.
class FeedbackPicturesView : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackPicturesView(QWidget* parent = nullptr);

    // Shows the pictures in order; the add tile is inactive while addActive is false.
    void setPictures(const QList<FeedbackPictures::Picture>& pictures, bool addActive);

Q_SIGNALS:
    void addClicked();
    void removeClicked(FeedbackPictures::Ticket ticket);

private:
    struct Tile {
        QLabel* picture = nullptr;
        QWidget* uploading = nullptr;
    };
    Tile makeTile();
    QCoro::Task<void> readThumbnail(FeedbackPictures::Ticket ticket, QString path);

    QPushButton* m_add = nullptr;
    QHash<FeedbackPictures::Ticket, QPixmap> m_thumbnails;
    QSet<FeedbackPictures::Ticket> m_reading;
    QList<Tile> m_tiles;
};

} // namespace kelvarn
